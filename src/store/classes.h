// The classes of the store that several areas name. A query on a class also finds the objects of the classes below it;
// whether one class lies below another is the capability class table's answer. Any thread.
#pragma once

#include <qzplatform/guid.h>

namespace nQZORVEX100 {

using nQZPlatform::guid;

// Products and what they are made of.
inline constexpr _GUID kDeviceCLSID = guid("FD0CEC60-8263-383F-D0AF-C3369715499C");
inline constexpr _GUID kProductCLSID = guid("A37414E2-E1DE-3C02-8B46-B5D4AE81CEF9");
inline constexpr _GUID kEmptySlotCLSID = guid("F39B43AD-97EF-3AFC-6A55-A74AE9A6B459");
inline constexpr _GUID kNetworkDeviceCLSID = guid("9BE00FA9-1EE3-3F8B-D62A-D24599D803EF");
inline constexpr _GUID kComputingDeviceCLSID = guid("7A369E0B-5FA0-38CD-1586-DC1229D97F5C");

// Chassis, carriers and their modules.
inline constexpr _GUID kKVORChassisCLSID = guid("B61D6721-60CE-3A6D-F25C-B3893E7CC9C5");
inline constexpr _GUID kKVORModuleCLSID = guid("08E33CD6-13DC-3A39-16CB-E1215A713FB9");
inline constexpr _GUID kVELDChassisCLSID = guid("B56ABE48-4AF4-3CA4-7395-CAC76BFD214E");
inline constexpr _GUID kVELDModuleCLSID = guid("EF389D48-09E3-3FE8-D3D6-B558427A533C");
inline constexpr _GUID kVELDChassisConfigurationCLSID = guid("642EAEB9-AA16-3A36-A6E3-F7ABEE2FD50D");
inline constexpr _GUID kZEBCarrierCLSID = guid("98D45CDF-317F-3DF8-2E41-A54B5D0B7211");
inline constexpr _GUID kZEBModuleCLSID = guid("50B1B30A-5A5F-3FC8-1C7A-F6CAD548E37F");
inline constexpr _GUID kCarrierConfigurationCLSID = guid("291A27E9-F917-3E4C-7A86-E006A9EB67C9");
inline constexpr _GUID kTEDSCarrierConfigurationCLSID = guid("984A8180-3AB4-3DC1-D624-ABCE49D9A7DB");
inline constexpr _GUID kTEDSSensorInfoCLSID = guid("DC48BD6A-84B5-3E1E-7094-E6BE17B7B290");

// Accessories and how they are connected. Accessory lists name classes below kCompatibleAccessoryCLSID.
inline constexpr _GUID kCompatibleAccessoryCLSID = guid("B07C464C-8061-3B1B-DFA6-8AD0BA3E0183");
inline constexpr _GUID kAccessoryCLSID = guid("760BBD7E-AAA0-3B85-EB93-D128ECB5A7D2");
inline constexpr _GUID kChildAccessoryCLSID = guid("DB273D11-77AC-3A65-9DAC-FA804B5A2580");
inline constexpr _GUID kAccessoryConfigurationCLSID = guid("4AEE07F0-608E-3FD2-7A26-B8207214F283");
inline constexpr _GUID kConnectionPointCLSID = guid("B252B297-445C-3E50-7816-F8B36E10F7BE");
inline constexpr _GUID kGainSettingCLSID = guid("9FD97BD8-E50D-3DDC-5953-FCB75E57D0B7");
inline constexpr _GUID kCJCSettingCLSID = guid("F217FAF1-4D84-3FD9-39E8-CF0AF3A0EE83");

// Buses.
inline constexpr _GUID kLYNTBusCLSID = guid("84972AE2-2F19-3A7E-D23B-87923526E51C");

// Capabilities.
inline constexpr _GUID kLYNTCapabilityCLSID = guid("118D8F27-74DE-3FC7-4EAB-D8EE73702A78");
inline constexpr _GUID kSimulationCapabilityCLSID = guid("FD801972-8843-3BC0-849E-B0C51972F436");
// Its u32 0x58C00014 tells that the device itself sits in a VELD chassis slot.
inline constexpr _GUID kInChassisDigitizerCapabilityCLSID = guid("485D9D24-52E1-3AD5-AA1E-ED93363D7F11");
// Lists the device's connectors in the order of their numbers.
inline constexpr _GUID kConnectorsCapabilityCLSID = guid("81AE5F2E-2296-3837-FC65-DDCD8A4577B1");
inline constexpr _GUID kAICapabilityCLSID = guid("5E428640-1767-3BF3-9813-DDDC9D1D6EBB");
inline constexpr _GUID kAOCapabilityCLSID = guid("1EC341D6-5AFC-3A00-0672-89E0266FF48F");
inline constexpr _GUID kCIOCapabilityCLSID = guid("8A0FAB30-5936-3FA9-5C2C-AFE752A6B5BA");
inline constexpr _GUID kDIOCapabilityCLSID = guid("3ECDDA07-C211-3C62-2E14-FA0B95F9FD7A");

// Scales.
inline constexpr _GUID kCustomScaleCLSID = guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809");
// New linear and polynomial scales.
inline constexpr _GUID kPolynomialScaleCLSID = guid("21D1E663-560A-3C9B-BA68-B33D24531745");
// New map-ranges and table scales.
inline constexpr _GUID kTableScaleCLSID = guid("25D990C9-4082-3F71-2922-B7DC89BF01CC");
// Its class object lists the scales that come with the installation.
inline constexpr _GUID kScaleListCLSID = guid("AC47AE22-4971-3C17-A806-8D50C5A978DF");

// The single object that holds the store's change number.
inline constexpr _GUID kChangeCounterCLSID = guid("8546CB96-0764-389D-F5FB-F77B9F8F8BC5");
// The root: the class that declares kParentsAttribute.
inline constexpr _GUID kParentsDeclaringGUID = guid("C6F302B8-5260-43C3-A81D-BF741E6D3A80");

}  // namespace nQZORVEX100
