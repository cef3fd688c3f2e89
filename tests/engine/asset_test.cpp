/*
 * Tests the Assets<T> store: handles are counted references, and an asset is removed as soon as
 * its last handle is dropped. Every add makes a new asset with its own id, even for equal values.
 * Adds, mutable accesses and removals are queued as events and drained in order.
 */
#include "asset/assets.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace engine;

namespace {
struct Thing {
    int value = 0;
};

// Draining empties the queue, so each call returns only the events recorded since the previous
// call.
std::vector<AssetEventKind> kinds(Assets<Thing>& store) {
    std::vector<AssetEventKind> out;
    for (const auto& e : store.drain_events()) out.push_back(e.kind);
    return out;
}
}  // namespace

TEST(Assets, AnAssetLivesWhileAnyHandleToItIsHeld) {
    Assets<Thing> store;
    // Held in std::optional so that each handle can be dropped at a chosen point with reset().
    std::optional<Handle<Thing>> original = store.add(Thing{1});
    const AssetId id = original->id();
    std::optional<Handle<Thing>> copy = *original;
    EXPECT_EQ(*copy, *original);
    EXPECT_EQ(store.get(*copy)->value, 1);

    original.reset();
    EXPECT_TRUE(store.contains(id));
    EXPECT_EQ(store.size(), 1u);

    // Removal happens as soon as the last handle goes, with no update call in between.
    copy.reset();
    EXPECT_FALSE(store.contains(id));
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.get(id), nullptr);
}

TEST(Assets, DistinctAddsAreDistinctAssetsEvenWhenEqual) {
    Assets<Thing> store;
    const Handle<Thing> a = store.add(Thing{5});
    const Handle<Thing> b = store.add(Thing{5});
    EXPECT_NE(a.id(), b.id());
    EXPECT_FALSE(a == b);
    store.get_mut(a)->value = 6;
    EXPECT_EQ(store.get(b)->value, 5);
}

TEST(Assets, RecordsAddedModifiedAndRemovedInOrder) {
    Assets<Thing> store;
    {
        const Handle<Thing> handle = store.add(Thing{});
        EXPECT_EQ(kinds(store), std::vector<AssetEventKind>{AssetEventKind::Added});

        store.get(handle);  // reading records nothing
        EXPECT_TRUE(kinds(store).empty());

        store.get_mut(handle);
        store.get_mut(handle);  // every take for change is recorded, changed or not
        EXPECT_EQ(kinds(store), (std::vector<AssetEventKind>{AssetEventKind::Modified, AssetEventKind::Modified}));
    }
    // Leaving the block destroys the handle, which records Removed.
    EXPECT_EQ(kinds(store), std::vector<AssetEventKind>{AssetEventKind::Removed});
}

TEST(Assets, HandlesOutlivingTheirStoreAreHarmless) {
    auto store = std::make_unique<Assets<Thing>>();
    const Handle<Thing> handle = store->add(Thing{});
    // Destroys the store while a handle to one of its assets is still alive.
    store.reset();
    // The handle is dropped after its store at the end of the scope.
}
