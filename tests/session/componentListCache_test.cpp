/*
 * Pins the hash and the equality of component descriptions, then finds one in the cache keyed by
 * them. The hash combines the device and the channel names by XOR, while the comparison also
 * respects the order of the names; the expert has no part in either.
 */
#include "session/componentListCache.h"

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

// The bytes differ, so the expected hash shows how they are grouped: the bytes 04 05 06 07 are
// read as 0x07060504.
constexpr _GUID kDevice = guid("00000001-0002-0003-0405-060708090A0B");

// The names "a" and "b" give 192520 ^ 192521 = 1, and an empty name still adds the seed 5831. The
// device's four words combine to 0x0C0F0C0F.
TEST(ComponentListCache, HashesTheDeviceAndEachExactChannelName) {
  // 5831 * 33 + 'a', and that of "b" differs from it by one.
  const struct {
    _GUID device;
    std::vector<std::u16string> names;
    size_t hash;
  } cases[] = {
      {kNullGUID, {}, 0},
      {kNullGUID, {u"a"}, 192520},
      {kNullGUID, {u"a", u"b"}, 192520 ^ 192521},
      {kNullGUID, {u""}, 5831},
      {kDevice, {}, 0x00000001 ^ 0x00030002 ^ 0x07060504 ^ 0x0B0A0908},
  };
  for (const auto& c : cases) EXPECT_EQ(hashComponentInfo({c.device, c.names, "expert"}), c.hash);
  EXPECT_EQ(hashComponentInfo({kNullGUID, {u"a"}, "one"}), hashComponentInfo({kNullGUID, {u"a"}, "another"}));
}

TEST(ComponentListCache, FindsAComponentWhateverTheCaseOfItsNamesOrItsExpert) {
  const struct {
    _tComponentInfo other;
    bool same;
  } cases[] = {
      {{kDevice, {u"ai0", u"ai1"}, ""}, true},    {{kDevice, {u"AI0", u"Ai1"}, "other expert"}, true},
      {{kDevice, {u"ai0"}, ""}, false},           {{kDevice, {u"ai1", u"ai0"}, ""}, false},
      {{kNullGUID, {u"ai0", u"ai1"}, ""}, false},
  };
  const _tComponentInfo key{kDevice, {u"ai0", u"ai1"}, "expert"};
  for (const auto& c : cases) EXPECT_EQ(sameComponent(key, c.other), c.same) << c.other.channelNames.size();

  tComponentListCache cache;
  cache[key] = {key};
  // The expert differs from that of the stored key, so this lookup fails if the expert enters the
  // hash or the comparison.
  EXPECT_EQ(cache.count({kDevice, {u"ai0", u"ai1"}, "any"}), 1U);
}

}  // namespace
}  // namespace nQZORVEX100
