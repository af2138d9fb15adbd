// Invitations on this machine: handed to the share sheet, completed on the service's thread; the
// launch link raised as a received invite.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/platform/ClipboardShareSheet.h"
#include "engine/platform/MemoryClipboard.h"
#include "engine/platform/appservices/LocalInvites.h"
#include "engine/runtime/Log.h"

namespace {

// Keeps what it was given. The tests look at it only after the invitation's result has arrived.
struct RecordingSheet : engine::ShareSheet {
    std::vector<engine::ShareContent> shared;
    void share(const engine::ShareContent& c) override { shared.push_back(c); }
};

// Turns the callback into a plain return value by waiting for it. The promise lives on this stack
// frame and the callback refers to it, so the function must not return before the result is set;
// get() makes sure of that even after the 5 s check has failed.
engine::InviteSendResult send(engine::LocalInvites& invites, const engine::Invitation& invitation,
                              std::thread::id* on = nullptr) {
    std::promise<engine::InviteSendResult> result;
    invites.sendInvite(invitation, [&](const engine::InviteSendResult& r) {
        // Stored before set_value(), which is what makes the write visible to the thread that
        // waits on the future. The other order would be a data race.
        if (on) *on = std::this_thread::get_id();
        result.set_value(r);
    });
    auto f = result.get_future();
    // An EXPECT, since gtest's fatal ASSERT macros only work in functions that return void.
    EXPECT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return f.get();
}

TEST(LocalInvites, AnInvitationGoesToTheShareSheetAndCompletesWithAnId) {
    RecordingSheet sheet;
    engine::LocalInvites invites(sheet);
    std::thread::id on;
    const auto r = send(invites, {"Title", "Message", "Act now", "https://example.com/app"}, &on);
    EXPECT_EQ(r.state, engine::ServiceTaskState::Completed);
    ASSERT_EQ(r.invitationIds.size(), 1u);
    EXPECT_FALSE(r.invitationIds[0].empty());
    EXPECT_NE(on, std::this_thread::get_id());
    ASSERT_EQ(sheet.shared.size(), 1u);
    EXPECT_EQ(sheet.shared[0].title, "Title");
    // The message, the call to act and the link are joined with line breaks into one text, while
    // the title travels in its own field.
    EXPECT_EQ(sheet.shared[0].text, "Message\nAct now\nhttps://example.com/app");
    // The same invitation sent again gets a new id, so an id names one sending and not its
    // content.
    const auto again = send(invites, {"Title", "Message", "Act now", "https://example.com/app"});
    ASSERT_EQ(again.invitationIds.size(), 1u);
    EXPECT_NE(again.invitationIds[0], r.invitationIds[0]);
}

TEST(LocalInvites, AnInvitationWithoutAWebLinkOrTextFaultsAndSharesNothing) {
    RecordingSheet sheet;
    engine::LocalInvites invites(sheet);
    // Each call breaks one rule and leaves the rest good: a link that is not a web address, then
    // no title, then no message. All are turned down before the sheet is reached, so it stays
    // empty.
    EXPECT_EQ(send(invites, {"T", "M", "A", "javascript:alert(1)"}).state, engine::ServiceTaskState::Faulted);
    EXPECT_EQ(send(invites, {"", "M", "A", "https://example.com"}).state, engine::ServiceTaskState::Faulted);
    EXPECT_FALSE(send(invites, {"T", "", "A", "https://example.com"}).error.empty());
    EXPECT_TRUE(sheet.shared.empty());
}

TEST(LocalInvites, TheLaunchLinkIsRaisedOnceAsAReceivedInviteThatConverts) {
    RecordingSheet sheet;
    engine::LocalInvites invites(sheet, "https://example.com/invite?from=friend");
    std::promise<engine::ReceivedInvite> received;
    auto events = std::make_shared<engine::InviteEvents>();
    // A promise can be set only once, so if the second setEvents() below raised the invite again,
    // set_value() would throw.
    events->received = [&received](const engine::ReceivedInvite& e) { received.set_value(e); };
    invites.setEvents(events);
    invites.setEvents(events); // once only
    auto f = received.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const engine::ReceivedInvite e = f.get();
    EXPECT_EQ(e.deepLink, "https://example.com/invite?from=friend");
    ASSERT_FALSE(e.invitationId.empty());

    std::promise<engine::ServiceTaskState> converted;
    // Converting depends on the id: the one handed out with the received invite completes, while
    // an id the service never gave out faults.
    invites.convertInvitation(
        e.invitationId, [&](engine::ServiceTaskState s, const std::string&) { converted.set_value(s); });
    EXPECT_EQ(converted.get_future().get(), engine::ServiceTaskState::Completed);
    std::promise<engine::ServiceTaskState> unknown;
    invites.convertInvitation("made-up",
                              [&](engine::ServiceTaskState s, const std::string&) { unknown.set_value(s); });
    EXPECT_EQ(unknown.get_future().get(), engine::ServiceTaskState::Faulted);
}

TEST(LocalInvites, WithoutALaunchLinkNoInviteWasReceived) {
    RecordingSheet sheet;
    engine::LocalInvites invites(sheet);
    std::promise<void> none;
    auto events = std::make_shared<engine::InviteEvents>();
    // With no link the service says so through notReceived instead of staying silent. Only this
    // handler is set, and the test passes as soon as it is called, within 5 s at most.
    events->notReceived = [&none] { none.set_value(); };
    invites.setEvents(events);
    EXPECT_EQ(none.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(ClipboardShareSheet, TheTextGoesOnTheClipboardAndThePlayerIsToldSo) {
    engine::MemoryClipboard clipboard;
    std::vector<std::string> told;
    engine::ClipboardShareSheet sheet(clipboard, [&told](const std::string& line) { told.push_back(line); });
    // Title and text are the same word here, and it must reach the clipboard once, followed by the
    // link on its own line.
    sheet.share({"Brickloft", "Brickloft", "https://example.com/app"});
    EXPECT_EQ(clipboard.text(), "Brickloft\nhttps://example.com/app");
    // Compares the whole list, so the player must be told exactly once.
    EXPECT_EQ(told, std::vector<std::string>{engine::ClipboardShareSheet::kCopied});
}

TEST(ClipboardShareSheet, AClipboardThatRefusesIsToldToThePlayerToo) {
    // Refuses every text, standing in for a system clipboard that cannot be written.
    struct NoClipboard : engine::Clipboard {
        bool setText(std::string_view) override { return false; }
        std::string text() const override { return {}; }
    } clipboard;
    engine::LogCapture log;
    std::vector<std::string> told;
    engine::ClipboardShareSheet sheet(clipboard, [&told](const std::string& line) { told.push_back(line); });
    sheet.share({"T", "T", "https://example.com"});
    EXPECT_EQ(told, std::vector<std::string>{engine::ClipboardShareSheet::kNotCopied});
    // Only shares that reached the clipboard are counted, so a refused one leaves the count at
    // zero.
    EXPECT_EQ(sheet.shared(), 0);
}

} // namespace
