// The TEDS carriers of a session and the sensor records of its devices.
//
// A sensor carrier takes sensors with electronic data sheets on its channels. It is driven by a DAQ device, its
// communicator, and is known by a name and by its number on that communicator. Callers name it by its configuration
// object, which refers to the carrier's product instance. A sensor record describes the sensor on one physical channel
// of a device ("Dev1/ai0": the device identifier, a slash and the channel): the carrier and carrier channel it comes
// through, the bit stream of its data sheet, and the name under which the explorer shows it. Records are children of
// their device.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session. Every member works on the session's current storage.
//
// The device part of a physical channel is its first '/'-separated token and the channel part its second; separators
// at the start and runs of them are skipped, so "/Dev1//ai0" is Dev1 and ai0, and "Dev1/port0/line3" is Dev1 and
// port0. The records of a physical channel are those whose channel text equals it without regard to case.
//
// Where a member says "kErrorNotFound, cleared first", a warning that the status held is dropped before it; an error
// that it held stays, as the member does nothing then.
#pragma once

#include <qzorvex/common.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tTEDSConfiguration {
 public:
  explicit tTEDSConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tTEDSConfiguration(const tTEDSConfiguration&) = delete;
  tTEDSConfiguration& operator=(const tTEDSConfiguration&) = delete;

  // --- Carrier models ---

  // Appends the carrier models that have a product number. A model whose catalogue lacks it:
  // kErrorClassAttributeMissing, keeping what was appended.
  void getTEDSCarrierTypes(std::vector<_GUID>& types, tStatus2& status);
  // Appends the display name of every carrier model.
  void getTEDSInterfaceNames(std::vector<tName>& names, tStatus2& status);
  // The first carrier model of that display name; `model` is left alone when none has it.
  void getTEDSInterfaceClassGUIDFromDisplayName(const tName& displayName, _GUID& model, tStatus2& status);

  // --- Carriers ---

  // Replaces the list with every carrier configuration, in order of creation.
  void getSavedTEDSCarriers(std::vector<_GUID>& configurations, tStatus2& status);
  // A configuration and a product instance of the model; with `offline` the product is a phantom, but not a temporary
  // one. Name, number and communicator stay unset. `configuration` is the null GUID on failure.
  void createTEDSCarrierConfiguration(const _GUID& model, _GUID& configuration, tStatus2& status);
  void createTEDSCarrierConfiguration(const _GUID& model, u32 offline, _GUID& configuration, tStatus2& status);
  // Erases the sensor records of the carrier's channels, then deletes its product and the configuration. An object
  // that is no carrier configuration: kErrorNotFound, cleared first, and nothing is deleted.
  void deleteTEDSCarrierConfiguration(const _GUID& configuration, tStatus2& status);

  // Writes the number, the name, the display name (the product's display name, then `: "name"`) and the
  // communicator (the null GUID for none). Another carrier or VELD chassis of the name, without regard to case:
  // kErrorNameTaken; another of the same number on the same communicator: kErrorAddressTaken; then nothing is written.
  void setTEDSCarrierParameters(const _GUID& configuration, const _GUID& communicator, const std::u16string& name,
                                u32 number, tStatus2& status);
  // The null GUID when there is no communicator.
  void getTEDSCarrierParameters(const _GUID& configuration, _GUID& communicator, std::u16string& name, u32& number,
                                tStatus2& status);
  void setTEDSCarrierCommunicator(const _GUID& configuration, const _GUID& communicator, tStatus2& status);
  void getTEDSCarrierCommunicator(const _GUID& configuration, _GUID& communicator, tStatus2& status);
  // The number of channels of the carrier's model. A configuration without its product: kErrorNotFound, cleared
  // first.
  void getTEDSCarrierNumChans(const _GUID& configuration, u32& channels, tStatus2& status);
  // The connector of the digitizer that the carrier is cabled to, as the caller gave it. Any object may hold one.
  void setTEDSCarrierDigitizerConnectorNumber(const _GUID& configuration, u32 connector, tStatus2& status);
  void getTEDSCarrierDigitizerConnectorNumber(const _GUID& configuration, u32& connector, tStatus2& status);
  // "TEDS" and the smallest number from 1 that no carrier's name takes.
  void getNextAvailableTEDSCarrierName(tName& name, tStatus2& status);
  // The product of a sensor carrier or of a connector block; the null GUID when it has none. An object of another
  // class leaves `carrier` alone and reports nothing.
  void getTEDSCarrierFromCarrierConfiguration(const _GUID& configuration, _GUID& carrier, tStatus2& status);
  // Has the device-tree node of the carrier (a sensor carrier or a connector block) made below the node of its
  // communicator, and returns without waiting for it. By default the store side's device loader makes it, once the
  // session's changes are saved; `inProcess` makes it on a thread of this process instead.
  void createTEDSCarrierBexObjects(const _GUID& configuration, tStatus2& status);
  void createTEDSCarrierBexObjects(const _GUID& configuration, u32 inProcess, tStatus2& status);

  // Members below that name a carrier or configuration object that cannot be opened give kErrorNotFound, cleared
  // first: every one above except the digitizer connector number.

  // --- Sensor records ---

  // The record of the physical channel, made when there is none, on that channel of the carrier. `carrier` may name a
  // sensor carrier or connector block configuration (the record links to its product), any other object (it links to
  // the device), or nothing (the null GUID, or no object: a link that the record has stays). An unknown device:
  // kErrorUnknownDevice.
  void addTEDSSensorInfo(const _GUID& carrier, const std::u16string& physicalChannel, u32 carrierChannel, _GUID& sensor,
                         tStatus2& status);
  // Deletes every record of the physical channel, and takes them out of their device's children.
  void eraseTEDSSensorInfo(const std::u16string& physicalChannel, tStatus2& status);
  // As the explorer erases: a record on a carrier only loses its bit stream; one on none is erased.
  void eraseTEDSSensorInfoFromPandrel(const std::u16string& physicalChannel, tStatus2& status);
  // Appends the records whose device part is the identifier, with case; nothing for the empty identifier. A record
  // that cannot be opened: kErrorNotFound, cleared first.
  void getTEDSSensorInfoObjectsForDevice(const std::u16string& identifier, std::vector<_GUID>& sensors,
                                         tStatus2& status);
  // Appends the records among the device's children, in their order.
  void getTEDSSensorInfoObjectsForDeviceID(const _GUID& device, std::vector<_GUID>& sensors, tStatus2& status);
  // Appends the physical channel of every record.
  void getMappedPhysicalChannels(std::vector<tName>& physicalChannels, tStatus2& status);
  void getTEDSPhysicalChannelFromGUID(const _GUID& sensor, std::u16string& physicalChannel, tStatus2& status);
  // The null GUID when the channel has no record.
  void getTEDSSensorGUIDFromPhysicalChannel(const std::u16string& physicalChannel, _GUID& sensor, tStatus2& status);
  // The physical channel whose record is on that channel of the carrier; empty when none is.
  void getConnectedPhysicalChannel(const _GUID& configuration, u32 carrierChannel, std::u16string& physicalChannel,
                                   tStatus2& status);
  // The carrier product and channel of the channel's record; the null GUID and 0 when it has none.
  void getTEDSCarrierAndChannelFromPhysicalChannel(const std::u16string& physicalChannel, _GUID& carrier,
                                                   u32& carrierChannel, tStatus2& status);
  // Links the channel's record to the object as it is (the null GUID empties the link). No record: kErrorNotFound,
  // cleared first.
  void setTEDSSensorInfoTEDSCarrier(const std::u16string& physicalChannel, const _GUID& carrier, tStatus2& status);
  // Without a record, nothing is written and 0 is read.
  void setIsVirtualTEDS(const std::u16string& physicalChannel, u32 isVirtual, tStatus2& status);
  u32 getIsVirtualTEDS(const std::u16string& physicalChannel, tStatus2& status);
  // Moves the records of a device whose identifier changed to the new one: each keeps all of its text after the
  // device part, which becomes its display name too.
  void updateTEDSSensorInfoObjectPhysicalChannel(const std::u16string& oldIdentifier,
                                                 const std::u16string& newIdentifier, tStatus2& status);
  // The same for the records among the device's children, to its identifier now.
  void updateTEDSSensorInfoObjectPhysicalChannelByDeviceID(const _GUID& device, tStatus2& status);

  // --- Bit streams, names and TEDS-capable devices ---

  // Stores the data sheet's bytes and the caller's value with them in the record of the device's channel. Empty
  // bytes leave the stored ones but make them absent. No record: kErrorNoSensorRecord. The form of a physical channel
  // uses the record of the whole channel when it has one (Dev1/port0/line3), else that of its channel part
  // (Dev1/port0); an unknown device gives kErrorUnknownDevice.
  void setTEDSSensorBitstream(const _GUID& device, const std::u16string& channel, const std::vector<u8>& bits,
                              u32 value, tStatus2& status);
  void setTEDSSensorBitstream(const std::u16string& physicalChannel, const std::vector<u8>& bits, u32 value,
                              tStatus2& status);
  // `present` is 1 and `bits` and `value` are replaced when a present bit stream is stored; else `present` is 0, the
  // others stay, and nothing is reported.
  void getTEDSSensorBitstream(const _GUID& device, const std::u16string& channel, u32& present, std::vector<u8>& bits,
                              u32& value, tStatus2& status);
  void getTEDSSensorBitstream(const std::u16string& physicalChannel, u32& present, std::vector<u8>& bits, u32& value,
                              tStatus2& status);
  // Replaces the list with the template IDs of the stored bit stream in their order; empty without one. A malformed
  // stream: kErrorMalformedTEDS and an empty list.
  void getTEDSTemplateIDVtrFromPhysicalChannel(const std::u16string& physicalChannel, std::vector<u32>& ids,
                                               tStatus2& status);
  // Names the channel's record after the first template below 40 of its bit stream ("AI:Voltage" for 30), else
  // "TEDS Capable Sensor". Without a record nothing is written.
  void setTEDSSensorDisplayName(const std::u16string& physicalChannel, tStatus2& status);

  // Appends every device that, itself or at one of its connectors, can control TEDS.
  void getDaqDevicesThatCanControlTEDS(std::vector<_GUID>& devices, tStatus2& status);
  // What the TEDS capability says of controlling TEDS: that of the device when it has one connector, else that of the
  // connector; 0 when there is none.
  void canDaqDeviceConnectorControlTEDS(const _GUID& device, u32 connector, u32& canControl, tStatus2& status);
  // Appends every device for which canDaqDeviceAcquireFromTEDS is not 0.
  void getDaqDevicesThatCanAcquireFromTEDS(std::vector<_GUID>& devices, tStatus2& status);
  // What the TEDS capability of the device, or else the first of its connectors that says so, stores of acquiring
  // from TEDS; 0 when none does.
  u32 canDaqDeviceAcquireFromTEDS(const _GUID& device, tStatus2& status);
  // Replaces the list with the device's analog-input physical channels.
  void getDeviceAIPhysicalChannels(const std::u16string& identifier, std::vector<std::u16string>& physicalChannels,
                                   tStatus2& status);

 private:
  tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
