// The value records of channels, capabilities, triggers and counters, read from their store objects. Every read does
// nothing once the status holds an error, so a record keeps what was read before the first failure.
#include <qzorvex/tConfiguratorCapabilitiesInfo.h>
#include <qzorvex/tCounterCapabilitiesInfo.h>
#include <qzorvex/tPhysicalChannelInfo.h>
#include <qzorvex/tTriggeringCapabilitiesInfo.h>

#include "device/capabilityAttributes.h"
#include "foundation/asciiText.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

tPhysicalChannelInfo::tPhysicalChannelInfo(const IksvObjectEZPtr& channel, tStatus2& status) {
  guarded(status, [&] {
    tFields& f = edit();
    channel.read(kChannelNameAttribute, f.name, status);
    getLongListAttribute(channel, kTerminalConfigurationsAttribute, f.terminalConfigurations, status);
    getLongListAttribute(channel, kUsageTypesAttribute, f.usageTypes, status);
    // The expert is 8-bit text that the store keeps wide; no code page applies.
    const std::u16string expert = channel.get(kExpertAttribute, status);
    if (status.ok()) f.expert = lowBytes(expert);
    channel.read(kIsBusAttribute, f.isBus, status);
    channel.read(kIsDigitalPortAttribute, f.isDigitalPort, status);
    getStringListAttribute(channel, kChannelAliasesAttribute, f.aliases, status);
    channel.read(kChannelLocalityAttribute, f.channelLocality, status);
    channel.copyGUIDTo(f.ksvPhysicalChannel, status);
    if (channel.isA(kHUVChannelCLSID, status) && status.ok()) {
      f.isHUVChannel = 1;
      channel.read(kDigitalSubdeviceAttribute, f.digitalSubdeviceNumber, status);
      channel.read(kDigitalLineAttribute, f.digitalLineNumber, status);
    }
    getStringListAttribute(channel, kExpansionListAttribute, f.expansionList, status);
  });
}

void tPhysicalChannelInfo::keepTogether(std::vector<tPhysicalChannelInfo>& channels) {
  const auto block = std::make_shared<std::vector<tFields>>();
  block->reserve(channels.size());
  for (const tPhysicalChannelInfo& channel : channels) block->push_back(channel.fields());
  // An empty record gets its place too, which it shows as it showed nothing before, so that every record's fields
  // follow the first's.
  for (size_t i = 0; i < channels.size(); ++i) channels[i]._fields = std::shared_ptr<tFields>(block, &(*block)[i]);
}

void tPhysicalChannelInfo::appendKept(const std::vector<tPhysicalChannelInfo>& kept,
                                      std::vector<tPhysicalChannelInfo>& channels) {
  if (kept.empty()) return;
  const std::shared_ptr<tFields>& first = kept.front()._fields;
  for (size_t i = 0; i < kept.size(); ++i)
    channels.emplace_back()._fields = std::shared_ptr<tFields>(first, first.get() + i);
}

tTriggeringCapabilitiesInfo::tTriggeringCapabilitiesInfo(const IksvObjectEZPtr& trigger, tStatus2& status) {
  if (!trigger) return;
  getStringListAttribute(trigger, kAnalogLevelSourcesAttribute, _analogLevel, status);
  getStringListAttribute(trigger, kAnalogWindowSourcesAttribute, _analogWindow, status);
  getStringListAttribute(trigger, kDigitalEdgeSourcesAttribute, _digitalEdge, status);
  getStringListAttribute(trigger, kDigitalPatternSourcesAttribute, _digitalPattern, status);
}

void capabilityTypeName(const IksvObjectEZPtr& capability, std::u16string& name, tStatus2& status) {
  if (!status.ok()) {
    name = u"ERR";
    return;
  }
  // A failed read names the kind unknown and stays in the status.
  const struct {
    const _GUID& kind;
    const char16_t* name;
  } kinds[] = {{kAICapabilityCLSID, u"AI"},
               {kAOCapabilityCLSID, u"AO"},
               {kCIOCapabilityCLSID, u"CIO"},
               {kDIOCapabilityCLSID, u"DIO"}};
  for (const auto& kind : kinds) {
    if (capability.isA(kind.kind, status) && status.ok()) {
      name = kind.name;
      return;
    }
  }
  name = u"UNK";
}

tConfiguratorCapabilitiesInfo::tConfiguratorCapabilitiesInfo(const IksvObjectEZPtr& capability, tStatus2& status) {
  guarded(status, [&] {
    capabilityTypeName(capability, _name, status);
    _multipleChannels = capability.get(kMultipleChannelsInTaskAttribute, status) != 0 ? 1 : 0;
    _sameChannelTwice = capability.get(kSameChannelTwiceInTaskAttribute, status) != 0 ? 1 : 0;
    capability.read(kChannelGlyphNameAttribute, _channelGlyph, status);
    capability.read(kTaskGlyphNameAttribute, _taskGlyph, status);
    _startTriggers = tTriggeringCapabilitiesInfo(capability.get(kStartTriggerAttribute, status), status);
    _stopTriggers = tTriggeringCapabilitiesInfo(capability.get(kStopTriggerAttribute, status), status);
  });
}

tCounterCapabilitiesInfo::tCounterCapabilitiesInfo(const IksvObjectEZPtr& counter, const IksvObjectEZPtr& companion,
                                                   tStatus2& status) {
  guarded(status, [&] {
    counter.read(kCounterNameAttribute, name, status);
    counter.read(kCounterDisplayNameAttribute, displayName, status);
    counter.read(kCounterWidthAttribute, width, status);
    getStringListAttribute(counter, kCounterSourceTerminalsAttribute, sourceTerminals, status);
    getStringListAttribute(counter, kCounterGateTerminalsAttribute, gateTerminals, status);
    getStringListAttribute(counter, kCounterOutputTerminalsAttribute, outputTerminals, status);
    counter.read(kCounterDefaultSourceAttribute, defaultSource, status);
    counter.read(kCounterDefaultGateAttribute, defaultGate, status);
    counter.read(kCounterDefaultOutputAttribute, defaultOutput, status);
    // Without a companion its fields stay empty.
    if (!companion) return;
    getStringListAttribute(companion, kArmStartTerminalsAttribute, armStartTerminals, status);
    getStringListAttribute(companion, kPauseTerminalsAttribute, pauseTerminals, status);
    getStringListAttribute(companion, kSampleClockTerminalsAttribute, sampleClockTerminals, status);
    getStringListAttribute(companion, kFilterTerminalsAttribute, filterTerminals, status);
    companion.read(kDefaultArmStartAttribute, defaultArmStart, status);
    companion.read(kDefaultPauseAttribute, defaultPause, status);
    companion.read(kDefaultSampleClockAttribute, defaultSampleClock, status);
    companion.read(kDefaultFilterAttribute, defaultFilter, status);
  });
}

}  // namespace nQZORVEX100
