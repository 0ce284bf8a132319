/*
 * Gives the store tests their way into a storage: openStorage goes through openConfiguration with
 * its fixed 0x40, and turns any result but S_OK, or an empty pointer, into a test failure while
 * still returning the pointer.
 */
#include "storeAccess.h"

#include <qzplatform/home.h>

#include "support/storeModule.h"
#include "support/testing.h"

namespace nQZTest {

HRESULT openConfiguration(std::u16string_view url, IksvStorageEZPtr& storage) {
  return openConfiguration(url, 0x40, storage);
}

IksvStorageEZPtr openStorage(std::u16string_view url) {
  IksvStorageEZPtr storage;
  const HRESULT result = openConfiguration(url, storage);
  EXPECT_EQ(result, S_OK) << printable(url);
  EXPECT_TRUE(storage) << printable(url);
  return storage;
}

// Each char of the path becomes one char16_t without decoding, which suits ASCII paths.
std::u16string offlineURL(const std::filesystem::path& file) {
  const std::string path = file.string();
  return u"KSVOFFLINESTORAGE=" + std::u16string(path.begin(), path.end());
}

std::filesystem::path localStorageFile() { return nQZPlatform::homeDirectory() / "config.db"; }

i32 codeOfResult(HRESULT result) { return nQZPlatform::codeOfStoreResult(result); }

}  // namespace nQZTest
