// Devices as a caller makes them: sample products in a session's configuration.
#pragma once

#include <qzorvex/tDeviceConfiguration.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "session/sessionFixture.h"

namespace nQZTest {

using nQZORVEX100::tDeviceConfiguration;
using nQZORVEX100::tName;
using nQZPlatform::guid;
using nQZPlatform::kNullGUID;

// Sample products.
inline constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
inline constexpr _GUID kKetra64X = guid("2F6C1F79-A113-5C3D-B20F-86A4707A79A2");
inline constexpr _GUID kPelta8U = guid("AC076F54-3F63-591D-B22F-C4B41BF2F272");
inline constexpr _GUID kLumioN4 = guid("B7E5B166-5145-53AC-9CBB-5E5816365915");
inline constexpr _GUID kZarvo1 = guid("98459D40-1165-5657-9ACF-C25344FC6F9C");
inline constexpr _GUID kKVOR4 = guid("349F339F-1D51-5E52-8707-62D90004BAD5");
inline constexpr _GUID kKVORAI4 = guid("86464F5A-F83B-5B08-B32B-08157E494FF7");
inline constexpr _GUID kVELDM7A = guid("C6763497-1631-52A5-8A22-4B0C1DFA65E7");
inline constexpr _GUID kVELDD16 = guid("590BE071-FB62-507B-9EB9-6E6B673659C6");
inline constexpr _GUID kVELDC5A = guid("CCFFDA9D-2C1D-5943-8427-EE1CED6CAE9D");
inline constexpr _GUID kZEBAI1 = guid("E53BA97A-AC25-5C5D-8B1B-339F8670BE75");
inline constexpr _GUID kSW32 = guid("C113DCE4-409B-5394-B280-5025C02F5EBF");
inline constexpr _GUID kTB68 = guid("9931CFA0-4FC7-53F1-BCCF-8F77A947BAD2");
inline constexpr _GUID kTBTEDS = guid("FE96E221-1498-5888-B9C2-D8EBB8E6B41E");

// Base classes. Every object of the store, whatever its class, is of kParentsDeclaringGUID.
inline constexpr _GUID kParentsDeclaringGUID = guid("C6F302B8-5260-43C3-A81D-BF741E6D3A80");
inline constexpr _GUID kChangeCounterCLSID = guid("8546CB96-0764-389D-F5FB-F77B9F8F8BC5");
inline constexpr _GUID kEmptySlotCLSID = guid("F39B43AD-97EF-3AFC-6A55-A74AE9A6B459");
inline constexpr _GUID kAccessoryConfigurationCLSID = guid("4AEE07F0-608E-3FD2-7A26-B8207214F283");
inline constexpr _GUID kVELDChassisConfigurationCLSID = guid("642EAEB9-AA16-3A36-A6E3-F7ABEE2FD50D");
inline constexpr _GUID kCustomScaleCLSID = guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809");

// Store attributes.
inline constexpr nQZPlatform::tAttribute<i32> kInstanceInUse{0x5AC00009};
inline constexpr nQZPlatform::tAttribute<i32> kTopLevelObject{0x5AC0000E};
inline constexpr nQZPlatform::tAttribute<i32> kPresent{0x5AC00011};
inline constexpr nQZPlatform::tAttribute<u32> kPhantom{0x58C00025};
inline constexpr nQZPlatform::tAttribute<u32> kTemporaryPhantom{0x58C00028};
inline constexpr nQZPlatform::tAttribute<u32> kDriverLoaded{0x58C00023};
inline constexpr nQZPlatform::tAttribute<u32> kProductNumber{0x58C00010};
inline constexpr nQZPlatform::tTextAttribute kDeviceIdentifier{0xB8C00032};
inline constexpr nQZPlatform::tTextAttribute kDisplayName{0xB8C0000B};
inline constexpr nQZPlatform::tReferenceAttribute kAccessoryDevice{0x20C0001E};
inline constexpr nQZPlatform::tReferenceAttribute kAccessory{0x20C0001F};
inline constexpr nQZPlatform::tListAttribute kChildren{0xEEC0000C};
inline constexpr nQZPlatform::tListAttribute kParents{0xEEC001A4};

// Names no object.
inline constexpr _GUID kNowhere = guid("0000CA70-0000-0000-0000-0000000000FE");

// The current storage of the session.
IksvStorageEZPtr storageOf(tTrelConfiguration& session);

// The registry text of a shared folder that holds the installed product lines and, for each name, the catalogue file
// <name>.toml of the folder `source`, each with a capability file beside it.
std::string sharedFolderWith(const std::filesystem::path& source, std::initializer_list<const char*> lines);

// The GUIDs of the objects, in order.
std::vector<_GUID> guidsOf(const nQZPlatform::tObjectList& objects, tStatus2& status);

// A product instance of the class, named when an identifier is given. Fails the test when it cannot be made.
_GUID makeDevice(tTrelConfiguration& session, const _GUID& classID, const std::u16string& identifier = {});

// What `member(arguments..., status)` leaves in the status of a fresh one, as "code" or "code file:line".
// `area` is the session's object of any area.
template <typename Area, typename Member, typename... Arguments>
std::string outcomeOf(Area& area, Member member, Arguments&&... arguments) {
  tStatus2 status;
  (area.*member)(std::forward<Arguments>(arguments)..., status);
  return originOf(status);
}

}  // namespace nQZTest
