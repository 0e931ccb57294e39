/*
 * Follows the reference counts as assignRetained fills, repeats, replaces and empties one slot. It
 * returns true when the slot changes, and a weak reference shows when the old object dies without
 * keeping it alive itself.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

class Counted : public engine::Ref { };

TEST(AssignRetained, MovesTheSlotsReferenceAndKeepsTheSameObjectAlive)
{
    auto* first = new Counted();
    auto* second = new Counted();
    engine::WeakRef<Counted> watchFirst(first);
    Counted* slot = nullptr;

    EXPECT_TRUE(engine::assignRetained(slot, first));
    EXPECT_EQ(slot, first);
    // One reference comes from new and one from the slot.
    EXPECT_EQ(first->getReferenceCount(), 2u);

    // The slot's reference is the only one left: assigning the same object must not drop it.
    first->release();
    EXPECT_FALSE(engine::assignRetained(slot, first));
    ASSERT_TRUE(watchFirst);
    EXPECT_EQ(first->getReferenceCount(), 1u);

    EXPECT_TRUE(engine::assignRetained(slot, second));
    EXPECT_FALSE(watchFirst) << "the old object loses the slot's reference";
    EXPECT_EQ(second->getReferenceCount(), 2u);

    EXPECT_TRUE(engine::assignRetained(slot, static_cast<Counted*>(nullptr)));
    // Assigning null empties the slot and gives its reference back.
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
}

} // namespace
