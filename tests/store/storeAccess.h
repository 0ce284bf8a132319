// Opens storages as the library does: through the store module that the registry names, loaded at run time.
#pragma once

#include <qzplatform/ksvEZPtr.h>

#include <filesystem>
#include <string>

namespace nQZTest {

using nQZPlatform::tAttribute;

inline constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
inline constexpr _GUID kDeviceCLSID = nQZPlatform::guid("FD0CEC60-8263-383F-D0AF-C3369715499C");
inline constexpr _GUID kProductCLSID = nQZPlatform::guid("A37414E2-E1DE-3C02-8B46-B5D4AE81CEF9");
inline constexpr _GUID kPhysicalChannelCLSID = nQZPlatform::guid("25264738-9172-3FF7-0B02-840CE5045975");
inline constexpr _GUID kChangeCounterCLSID = nQZPlatform::guid("8546CB96-0764-389D-F5FB-F77B9F8F8BC5");

inline constexpr tAttribute<u32> kProductNumber{0x58C00010};
inline constexpr tAttribute<i32> kPresent{0x5AC00011};
inline constexpr nQZPlatform::tTextAttribute kDeviceIdentifier{0xB8C00032};
inline constexpr nQZPlatform::tTextAttribute kChannelName{0xB8C0000A};
inline constexpr nQZPlatform::tListAttribute kSubObjects{0xEEC00033};
inline constexpr nQZPlatform::tListAttribute kCapabilities{0xEEC00014};
inline constexpr nQZPlatform::tListAttribute kMembers{0xEEC0001F};
inline constexpr nQZPlatform::tReferenceAttribute kBus{0x20C00012};
inline constexpr nQZPlatform::tReferenceAttribute kAccessory{0x20C0001F};

// Of the objects that these tests make up: values that belong together.
inline constexpr tAttribute<u32> kNumber{0x58C00100};
inline constexpr nQZPlatform::tTextAttribute kNumberText{0xB8C00101};

// The result of ksvGetConfiguration for that URL, and the configuration.
HRESULT openConfiguration(std::u16string_view url, IksvStorageEZPtr& storage);
// Fails the test when it cannot be opened.
IksvStorageEZPtr openStorage(std::u16string_view url = u"");

std::u16string offlineURL(const std::filesystem::path& file);
std::filesystem::path localStorageFile();

// The result that the store gave, as the caller's status holds it.
i32 codeOfResult(HRESULT result);

}  // namespace nQZTest
