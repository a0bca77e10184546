#include "res/StringTable.h"
#include "common/MessageService.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <thread>

namespace tamrel {
namespace {

TEST(StringTable, HoldsTheProgramTextsByNumber) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {18639, "Cancel"},
        {21500, "Thread creation failed."},
        {21511, "Tamrel Catalog is already configured for this database.\n\nDo you want to upgrade?"},
        {21535, "Do you want to delete configuration information for TNS Name  %s ?"},
        {21556, "Cannot connect to DBMS as '%s' \n\n"},
        {21583, "Error while updating TABLE '%s'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadStr(c.id), c.text) << c.id;
    EXPECT_EQ(EnglishString(21502), nullptr);
    EXPECT_EQ(LoadStr(99999), "");
    int count = 0;
    const int* ids = StringIds(&count);
    EXPECT_EQ(count, 116); // with the texts of container databases, of verify, of storage, of a mounted PDB, of
                           // repair, of an upgrade's cost and of the sandbox nobody chose
    EXPECT_EQ(ids[0], 18639);
}

TEST(StringTable, FormatsPlaceholdersInOrderAndKeepsTheRest) {
    EXPECT_EQ(FormatStr(21556, {"TAMREL"}), "Cannot connect to DBMS as 'TAMREL' \n\n");
    EXPECT_EQ(FormatText("%s and %s, 100%% %d", {"a", "b", "7"}), "a and b, 100% 7");
    EXPECT_EQ(FormatText("%s %s", {"only"}), "only %s");
    EXPECT_EQ(FormatText("tail %", {"x"}), "tail %");
}

TEST(StringTable, TranslatorReplacesTextAndFallsBackToEnglish) {
    SetStringTranslator([](int id, const char*) { return id == 21527 ? std::string("OK!") : std::string(); });
    EXPECT_EQ(LoadStr(21527), "OK!");
    EXPECT_EQ(LoadStr(21528), "Fail");
    SetStringTranslator(nullptr);
    EXPECT_EQ(LoadStr(21527), "Success");
}

TEST(MessageService, RecorderRecordsAndAnswersFromItsScript) {
    test::CMessageRecorder recorder;
    recorder.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(ShowMessage("Continue installation?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    EXPECT_EQ(ShowMessageId(21537, MsgButtons::Ok, MsgIcon::Stop), MsgAnswer::Ok);
    EXPECT_EQ(ShowMessage("again?", MsgButtons::YesNo), MsgAnswer::Yes); // script empty: default answer
    auto messages = recorder.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].text, "File open error.");
    EXPECT_EQ(messages[1].icon, MsgIcon::Stop);
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
}

TEST(MessageService, ThreadServiceOverridesOnlyItsOwnThread) {
    test::CMessageRecorder global;
    struct CAlwaysNo : IMessageService {
        int calls = 0;
        MsgAnswer Show(const Message&) override {
            ++calls;
            return MsgAnswer::No;
        }
    } local;
    std::thread worker([&] {
        CScopedThreadMessageService scope(&local);
        EXPECT_EQ(ShowMessage("q", MsgButtons::YesNo), MsgAnswer::No);
    });
    worker.join();
    EXPECT_EQ(ShowMessage("q", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(local.calls, 1);
    EXPECT_EQ(global.Messages().size(), 1u);
}

} // namespace
} // namespace tamrel
