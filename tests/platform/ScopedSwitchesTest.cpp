#include "platform/PLScopedSwitches.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Anything with the two switches and a batch flag, as the project, entries and styles have them.
struct Owner
{
    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool value) { m_registerUndo = value; }
    bool notify() const { return m_notify; }
    void setNotify(bool value) { m_notify = value; }
    bool isMultiple() const { return m_multiple; }
    void setMultiple(bool value) { m_multiple = value; }

    bool m_registerUndo = true;
    bool m_notify = true;
    bool m_multiple = false;
};

} // namespace

TEST(ScopedSwitches, PutBackWhatTheyFoundHoweverTheScopeIsLeft)
{
    for (const std::string how : { "end", "early return", "exception" }) {
        for (const bool found : { true, false }) {
            Owner owner;
            owner.m_registerUndo = found;
            owner.m_notify = !found;
            owner.m_multiple = found;
            const auto edit = [&] {
                PLQuietScope quiet(owner);
                PLScopedSetting multiple(owner, &Owner::isMultiple, &Owner::setMultiple, !found);
                EXPECT_FALSE(owner.m_registerUndo);
                EXPECT_FALSE(owner.m_notify);
                EXPECT_EQ(owner.m_multiple, !found);
                if (how == "early return")
                    return;
                if (how == "exception")
                    throw std::runtime_error("failed");
            };
            try {
                edit();
            } catch (const std::runtime_error&) { }
            EXPECT_EQ(owner.m_registerUndo, found) << how;
            EXPECT_EQ(owner.m_notify, !found) << how;
            EXPECT_EQ(owner.m_multiple, found) << how;
        }
    }
}

TEST(ScopedSwitches, ADecoderEndsWithBothSwitchesOnAndRestoreEndsTheScopeEarly)
{
    Owner decoded;
    decoded.m_registerUndo = false;
    decoded.m_notify = false;
    try {
        PLQuietScope quiet(decoded, PLSwitchesOnAtEnd {});
        throw std::runtime_error("damaged record");
    } catch (const std::runtime_error&) { }
    EXPECT_TRUE(decoded.m_registerUndo);
    EXPECT_TRUE(decoded.m_notify);

    Owner owner;
    {
        PLQuietScope quiet(owner);
        quiet.restore();
        EXPECT_TRUE(owner.m_notify);
        // What happens after restore() stays.
        owner.m_notify = false;
    }
    EXPECT_FALSE(owner.m_notify);
}
