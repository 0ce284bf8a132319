// What the helpers do when the store fails them in ways that a real store shows only by chance.

#include <deque>

#include "scriptedStore.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/storeHelpers.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::tScriptedObject;
using nQZTest::tScriptedStorage;

constexpr tListAttribute kOwnedList{0xEEC00101};
constexpr tTextAttribute kName{0xB8C00101};

_GUID idOf(u32 number) { return {number, 0, 0, {}}; }

// Objects of one class that owns kOwnedList. They live as long as the graph.
class tGraph {
 public:
  tGraph() : _class(make(0xC1A55)) {
    _class->classObject = _class;
    _class->declared.push_back(
        {kOwnedList.id, IksvAttributeDefinition::kReferenceList, IksvAttributeDefinition::kOwning});
  }

  tScriptedObject* make(u32 number) { return make(idOf(number)); }
  tScriptedObject* make(const _GUID& id) {
    auto* object = new tScriptedObject(id);
    *_objects.emplace_back().out() = object;
    object->classObject = _class;
    return object;
  }

 private:
  std::deque<IksvObjectEZPtr> _objects;
  tScriptedObject* _class;
};

TEST(CascadeDelete, ReportsAWalkThatCouldNotReadWhatIsOwned) {
  tGraph graph;
  tScriptedObject* root = graph.make(1);
  tScriptedObject* a = graph.make(2);
  tScriptedObject* b = graph.make(3);
  root->lists[kOwnedList.id] = {a, b};
  a->listFailures[kOwnedList.id] = kKSVNoSuchObject;
  IksvStorageEZPtr storage;
  *storage.out() = new tScriptedStorage;

  // What was found is deleted, and the caller hears that more may be left, in the store's own words.
  EXPECT_EQ(deleteObjectTree(storage, root), kKSVNoSuchObject);
  EXPECT_THAT(static_cast<tScriptedStorage*>(storage.raw())->deleted, testing::ElementsAre(idOf(1), idOf(2)));

  std::vector<_GUID> collected;
  tStatus2 status;
  collectOwnedObjects(root, collected, status);
  EXPECT_EQ(status.code(), kErrorObjectMissing);
  EXPECT_THAT(collected, testing::ElementsAre(idOf(1), idOf(2)));
}

// Even where the store calls the root's list of parents owning, a child leads nowhere through it.
TEST(CascadeDelete, NeverFollowsAChildsParents) {
  tGraph graph;
  tScriptedObject* root = graph.make(kParentsDeclaringGUID);
  root->declared.push_back(
      {kParentsAttribute.id, IksvAttributeDefinition::kReferenceList, IksvAttributeDefinition::kOwning});
  tScriptedObject* parent = graph.make(1);
  tScriptedObject* child = graph.make(2);
  parent->classObject->base = root;
  parent->lists[kOwnedList.id] = {child};
  child->lists[kParentsAttribute.id] = {parent, graph.make(3)};

  std::vector<_GUID> collected;
  tStatus2 status;
  collectOwnedObjects(child, collected, status);
  EXPECT_THAT(collected, testing::ElementsAre(idOf(2)));
  collectOwnedObjects(parent, collected, status);
  EXPECT_THAT(collected, testing::ElementsAre(idOf(2), idOf(1)));
  EXPECT_EQ(status.code(), 0);
}

TEST(CascadeDelete, TriesEveryDeleteAndGivesTheLastFailure) {
  tGraph graph;
  tScriptedObject* root = graph.make(1);
  root->lists[kOwnedList.id] = {graph.make(2), graph.make(3), graph.make(4)};
  auto* scripted = new tScriptedStorage;
  IksvStorageEZPtr storage;
  *storage.out() = scripted;
  scripted->refused = {{idOf(2), E_ACCESSDENIED}, {idOf(3), kKSVNoSuchObject}};

  EXPECT_EQ(deleteObjectTree(storage, root), kKSVNoSuchObject);
  EXPECT_THAT(scripted->deleted, testing::ElementsAre(idOf(1), idOf(2), idOf(3), idOf(4)));
  EXPECT_EQ(deleteObjectTree(storage, nullptr), S_OK);
  EXPECT_EQ(deleteObjectTree(nullptr, root), E_POINTER);
}

TEST(StringAttribute, KeepsTheOutputWhenTheStoreGivesNoText) {
  tGraph graph;
  tScriptedObject* object = graph.make(1);
  object->texts[kName.id] = std::nullopt;

  std::u16string text = u"default";
  tStatus2 status;
  getStringAttribute(object, kName, text, status);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(text, u"default");

  object->texts[kName.id] = u"";
  getStringAttribute(object, kName, text, status);
  EXPECT_EQ(text, u"");

  // The script does not know this attribute, so the store fails.
  text = u"default";
  getStringAttribute(object, tTextAttribute{0xB8C00102}, text, status);
  EXPECT_EQ(status.code(), static_cast<i32>(E_FAIL));
  EXPECT_EQ(text, u"default");
}

TEST(ObjectList, IsNotWrittenBackAfterItsReadFailed) {
  tGraph graph;
  tScriptedObject* object = graph.make(1);
  object->lists[kOwnedList.id] = {graph.make(2)};
  object->listFailures[kOwnedList.id] = E_ACCESSDENIED;

  tObjectList members{graph.make(3)};
  tStatus2 status;
  getObjectListAttribute(object, kOwnedList, members, status);
  EXPECT_TRUE(members.empty());
  members.push_back(graph.make(4));
  setObjectListAttribute(object, kOwnedList, members, status);

  EXPECT_TRUE(object->writtenLists.empty());
  EXPECT_EQ(status.code(), static_cast<i32>(E_ACCESSDENIED));
}

TEST(DeviceLoaderBlock, GivesARefusedInterfaceUnmapped) {
  IksvStorageEZPtr storage;
  *storage.out() = new tScriptedStorage;
  tStatus2 status;
  postToDeviceLoader(storage, {1, 2}, status);
  EXPECT_EQ(status.code(), static_cast<i32>(E_NOINTERFACE));
}

}  // namespace
}  // namespace nQZORVEX100
