#include <fcntl.h>
#include <qzplatform/home.h>
#include <qzplatform/lynt.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/testing.h"

namespace nQZCLYNT100 {
namespace {

using nQZPlatform::kNullGUID;
using nQZWELM100::tStatus2;

std::u16string idOf(tLYNTReaderWithLock& reader, const _GUID& bus, tStatus& record) {
  u32 capacity = 0;
  if (reader.getBusID(bus, nullptr, capacity, record) || record.code != 0) return u"?";
  std::u16string id(capacity, u'#');
  EXPECT_TRUE(reader.getBusID(bus, id.data(), capacity, record));
  id.pop_back();
  return id;
}

std::vector<_GUID> busesOf(tLYNTReaderWithLock& reader, tStatus& record) {
  u32 count = 0;
  EXPECT_FALSE(reader.getBuses(nullptr, count, record));
  std::vector<_GUID> buses(count);
  EXPECT_TRUE(reader.getBuses(buses.data(), count, record));
  return buses;
}

TEST(LYNTBusDatabase, KeepsWhatAWriterCommitsAndDropsTheRest) {
  tStatus record;
  _GUID kept = kNullGUID;
  _GUID dropped = kNullGUID;
  {
    tLYNTSession session(u"", record);
    tLYNTWriterWithLock writer(session, record);
    writer.createBus(kept, record);
    EXPECT_EQ(idOf(writer, kept, record), u"") << "a new bus has no ID";
    writer.setBusID(kept, u"Rack A", record);
    writer.setLineReservationState(kept, 3, record);
    writer.commit(record);
    writer.createBus(dropped, record);
    ASSERT_EQ(record.code, 0);
  }
  tLYNTSession session(u"localhost", record);
  tLYNTReaderWithLock reader(session, record);
  EXPECT_EQ(busesOf(reader, record), std::vector<_GUID>{kept});
  EXPECT_EQ(idOf(reader, kept, record), u"Rack A");
  EXPECT_EQ(reader.getLineReservationState(kept, record), 3U);

  const struct {
    std::u16string id;
    _GUID bus;
  } lookups[] = {{u"rack a", kept}, {u"RACK A", kept}, {u"Rack B", kNullGUID}, {u"", kNullGUID}};
  for (const auto& l : lookups) {
    _GUID found = {1};
    reader.findBusByID(l.id.c_str(), found, record);
    EXPECT_EQ(found, l.bus) << nQZTest::printable(l.id);
  }
  EXPECT_EQ(record.code, 0);

  u32 capacity = 0;
  EXPECT_FALSE(reader.getBusID(dropped, nullptr, capacity, record));
  EXPECT_EQ(record.code, -50401) << "the uncommitted bus is gone";
  reader.getLineReservationState(kept, record);
  EXPECT_EQ(record.code, -50401) << "the first error stays";
}

TEST(LYNTBusDatabase, ReadersShareTheLockAndAWriterHoldsItAlone) {
  const std::string file = (nQZPlatform::homeDirectory() / "LYNT bus database.rwlock").string();
  const auto canTake = [&](int mode) {
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool taken = flock(descriptor, mode | LOCK_NB) == 0;
    close(descriptor);
    return taken;
  };
  tStatus record;
  tLYNTSession session(u"", record);
  {
    tLYNTReaderWithLock reader(session, record);
    EXPECT_TRUE(canTake(LOCK_SH));
    EXPECT_FALSE(canTake(LOCK_EX));
  }
  {
    tLYNTWriterWithLock writer(session, record);
    EXPECT_FALSE(canTake(LOCK_SH));
  }
  EXPECT_TRUE(canTake(LOCK_EX)) << "released with the writer";
  EXPECT_EQ(record.code, 0);
}

TEST(LYNTBusDatabase, ATargetHasNoneAndAnErrorInTheRecordStopsEveryCall) {
  tStatus record;
  tLYNTSession target(u"10.0.0.7::RT::rig", record);
  EXPECT_EQ(record.code, -50150);

  record.code = -7;
  tLYNTSession session(u"", record);
  tLYNTWriterWithLock writer(session, record);
  _GUID bus = {1};
  writer.createBus(bus, record);
  EXPECT_EQ(bus, kNullGUID);
  EXPECT_EQ(record.code, -7);
}

TEST(LYNTDeviceTree, NotesTheBusOnTheDevicesNode) {
  nQZPlatform::iDeviceTree* const tree = nQZPlatform::iDeviceTree::getDeviceTree();
  const _GUID device = nQZPlatform::generateGUID();
  const _GUID bus = nQZPlatform::generateGUID();
  tStatus2 status;
  const nQZPlatform::tDeviceRef node = tree->createDevice();
  node->setGuid(nQZPlatform::tGuidSelector::kDevice, device);
  tree->insertDevice(node, nullptr, status);

  nQZPLYNT100::tBexLYNTSession session(status);
  session.registerBexDeviceConnection(bus, device, status);
  EXPECT_EQ(node->getGuid(nQZPlatform::tGuidSelector::kLYNTBus), bus);
  session.removeBexDeviceFromAllConnections(device, status);
  EXPECT_EQ(node->getGuid(nQZPlatform::tGuidSelector::kLYNTBus), kNullGUID);
  session.registerBexDeviceConnection(bus, device, status);
  session.registerDisconnectedBexDevice(device, status);
  EXPECT_EQ(node->getGuid(nQZPlatform::tGuidSelector::kLYNTBus), kNullGUID);
  session.registerBexDeviceConnection(bus, nQZPlatform::generateGUID(), status);
  EXPECT_EQ(status.code(), 0) << "a device without a node is left alone";
  tree->removeDevice(node);
}

}  // namespace
}  // namespace nQZCLYNT100
