// Replays the fuzz seeds and every input that once crashed or hung a fuzz target through the same
// entries the fuzz targets use.
#include "FuzzEntries.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace tessaru::fuzz {
namespace {

// The parameter is both the name of an entry and the name of its folder under seeds and
// regressions.
class FuzzCorpus : public testing::TestWithParam<const char*> {};

TEST_P(FuzzCorpus, EveryFileRunsThroughItsEntry) {
    const Entry* entry = findEntry(GetParam());
    // Ends the test here, because the loop below calls through the pointer.
    ASSERT_NE(entry, nullptr);
    int files = 0;
    for (const char* corpus : {"seeds", "regressions"}) {
        const QDir folder(
            QStringLiteral(TESSARU_FUZZ_DIR "/%1/%2").arg(QLatin1String(corpus), QLatin1String(GetParam())));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            SCOPED_TRACE(std::string(corpus) + "/" + GetParam() + "/" + name.toStdString());
            // Nothing is returned to check: an entry that finds a rule broken prints it and aborts
            // the whole program.
            entry->run(file.readAll());
            ++files;
        }
    }
    // A missing folder lists as empty, so without this a wrong path would pass unnoticed.
    EXPECT_GT(files, 0) << "no seed for " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Entries, FuzzCorpus, testing::Values("script", "strings", "store", "styled_text"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(FuzzInput, TwoFilesSplitAtTheFirstNul) {
    // The length is given because the text holds NULs itself; only the first one splits, the
    // second stays in the second part.
    const auto both = splitAtNul(QByteArray("a\0b\0c", 5));
    EXPECT_EQ(both.first, "a");
    EXPECT_EQ(both.second, QByteArray("b\0c", 3));
    const auto one = splitAtNul("abc");
    EXPECT_EQ(one.first, "abc");
    EXPECT_TRUE(one.second.isEmpty());
}

} // namespace
} // namespace tessaru::fuzz

int main(int argc, char** argv) {
    // Makes the application object and loads the data the entries work on, so it must come before
    // any test runs.
    tessaru::fuzz::setUp(&argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
