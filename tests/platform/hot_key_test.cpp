#include "platform/HotKey.h"
#include "platform/ShortcutKeys.h"

#include "platform/X11Connection.h"
#include "support/XTestKeyboard.h"

#include <gtest/gtest.h>

#include <memory>

namespace halcyonite::platform {
namespace {

using test::processEventsUntil;
using test::XTestKeyboard;
namespace keys = ShortcutKeys;

constexpr std::uint8_t keyP = 25 + 8;
constexpr std::uint8_t keyK = 37 + 8;
constexpr std::uint16_t ctrlAltShift = keys::xControlMask | keys::xMod1Mask | keys::xShiftMask;
constexpr std::uint16_t ctrlAlt = keys::xControlMask | keys::xMod1Mask;

class HotKeyTest : public ::testing::Test {
protected:
    // The X server resets when its last client leaves; one connection held
    // for the whole suite keeps it answering between tests.
    static void SetUpTestSuite() { serverKeeper = platform::X11Connection::open(); }
    static void TearDownTestSuite() { serverKeeper.reset(); }
    static inline std::shared_ptr<X11Connection> serverKeeper;

    void SetUp() override
    {
        keyboard = XTestKeyboard::open();
        other = XTestKeyboard::open();
        if (!keyboard || !other)
            GTEST_SKIP() << "no X server";
        hotKey = std::make_unique<HotKey>();
        QObject::connect(hotKey.get(), &HotKey::pressed, [this] { ++presses; });
    }

    void TearDown() override
    {
        hotKey.reset();
        // Leave the locks as the next test expects them: off.
        if (keyboard && (keyboard->modifierState() & keys::xLockMask))
            keyboard->tap(XTestKeyboard::capsLock);
        if (keyboard && (keyboard->modifierState() & keys::xMod2Mask))
            keyboard->tap(XTestKeyboard::numLock);
        if (keyboard)
            keyboard->sync();
    }

    void pressCtrlAltShift(std::uint8_t key)
    {
        keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftAlt, XTestKeyboard::leftShift}, key);
    }

    // Presses that reach the hot key arrive in order, so waiting for one more
    // press than expected proves that nothing before it counted.
    bool pressesReach(int count)
    {
        return processEventsUntil([&] { return presses >= count; }) && presses == count;
    }

    std::unique_ptr<XTestKeyboard> keyboard;
    std::unique_ptr<XTestKeyboard> other;
    std::unique_ptr<HotKey> hotKey;
    int presses = 0;
};

TEST_F(HotKeyTest, EachPressCountsOnceWhateverTheLocks)
{
    ASSERT_EQ(hotKey->grab(keyP, ctrlAltShift), HotKey::GrabResult::grabbed);
    pressCtrlAltShift(keyP);
    ASSERT_TRUE(pressesReach(1));

    keyboard->tap(XTestKeyboard::capsLock);
    keyboard->sync();
    ASSERT_TRUE(keyboard->modifierState() & keys::xLockMask);
    pressCtrlAltShift(keyP);
    ASSERT_TRUE(pressesReach(2));

    keyboard->tap(XTestKeyboard::numLock);
    keyboard->sync();
    ASSERT_TRUE(keyboard->modifierState() & keys::xMod2Mask);
    pressCtrlAltShift(keyP);
    ASSERT_TRUE(pressesReach(3));

    keyboard->tap(XTestKeyboard::capsLock);
    pressCtrlAltShift(keyP);
    ASSERT_TRUE(pressesReach(4));
}

TEST_F(HotKeyTest, OtherCombinationsAreNotPresses)
{
    ASSERT_EQ(hotKey->grab(keyP, ctrlAltShift), HotKey::GrabResult::grabbed);
    // An extra modifier, one fewer, and another key.
    keyboard->chord(
        {XTestKeyboard::leftCtrl, XTestKeyboard::leftAlt, XTestKeyboard::leftShift, XTestKeyboard::leftSuper}, keyP);
    keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftAlt}, keyP);
    pressCtrlAltShift(keyK);
    keyboard->tap(keyP);
    pressCtrlAltShift(keyP);
    EXPECT_TRUE(pressesReach(1)) << presses;
}

TEST_F(HotKeyTest, ANewCombinationLeavesOneGrab)
{
    ASSERT_EQ(hotKey->grab(keyP, ctrlAltShift), HotKey::GrabResult::grabbed);
    ASSERT_EQ(hotKey->grab(keyK, ctrlAlt), HotKey::GrabResult::grabbed);
    for (const std::uint16_t lock : {0, 2, 16, 18}) {
        // The old combination is free again; the new one is held in every
        // lock variant.
        EXPECT_TRUE(other->grab(keyP, ctrlAltShift | lock)) << lock;
        other->ungrab(keyP, ctrlAltShift | lock);
        EXPECT_FALSE(other->grab(keyK, ctrlAlt | lock)) << lock;
    }
    pressCtrlAltShift(keyP);
    keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftAlt}, keyK);
    EXPECT_TRUE(pressesReach(1));
}

TEST_F(HotKeyTest, ACombinationAnotherClientHoldsIsTaken)
{
    ASSERT_TRUE(other->grab(keyK, ctrlAlt));
    EXPECT_EQ(hotKey->grab(keyK, ctrlAlt), HotKey::GrabResult::taken);
    EXPECT_FALSE(hotKey->isGrabbed());
    other->ungrab(keyK, ctrlAlt);
}

TEST_F(HotKeyTest, APartlyTakenCombinationHoldsNothing)
{
    // Another client holds only the Caps Lock variant: the variant grabbed
    // before the refusal is let go again.
    ASSERT_TRUE(other->grab(keyK, ctrlAlt | keys::xLockMask));
    EXPECT_EQ(hotKey->grab(keyK, ctrlAlt), HotKey::GrabResult::taken);
    auto third = XTestKeyboard::open();
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->grab(keyK, ctrlAlt));
    third->ungrab(keyK, ctrlAlt);
    other->ungrab(keyK, ctrlAlt | keys::xLockMask);
}

TEST_F(HotKeyTest, ReleasedWhenGone)
{
    ASSERT_EQ(hotKey->grab(keyP, ctrlAltShift), HotKey::GrabResult::grabbed);
    EXPECT_FALSE(other->grab(keyP, ctrlAltShift));
    hotKey.reset();
    EXPECT_TRUE(other->grab(keyP, ctrlAltShift));
    other->ungrab(keyP, ctrlAltShift);
}

TEST(HotKey, WithoutAServerNothingIsGrabbed)
{
    HotKey hotKey(":999");
    EXPECT_EQ(hotKey.grab(keyP, ctrlAltShift), HotKey::GrabResult::unavailable);
    EXPECT_FALSE(hotKey.isGrabbed());
}

} // namespace
} // namespace halcyonite::platform
