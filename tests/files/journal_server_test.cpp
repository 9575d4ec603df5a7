// The journal on a real PostgreSQL server. scripts/test runs these inside a throw-away cluster
// (pg_virtualenv sets PGHOST, PGUSER and the like); without a server they are skipped.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <thread>

#include "files/journalstore.h"
#include "support/journal_lines.h"

namespace {

// "postgresql://" alone takes everything from the environment.
const QString kServer = QStringLiteral("postgresql://");

class JournalServer : public ::testing::Test {
  protected:
    void SetUp() override {
        JournalDb db;
        QString cause;
        if (!db.OpenServer(kServer, &cause))
            GTEST_SKIP() << "no PostgreSQL server reachable: " << cause.toStdString();
        QSqlQuery(db.Database()).exec("DROP TABLE journal, schema_version");
    }
    JournalTarget Target() const { return {JournalPath(dir.path() + "/"), kServer}; }
    QTemporaryDir dir;
};

// Two technicians write at the same moment: every line reaches the server, none stays pending.
TEST_F(JournalServer, TwoWritersAtOnceLoseNoLine) {
    constexpr int kLinesEach = 25;
    auto writer = [](JournalTarget target, const char* code) {
        for (int i = 0; i < kLinesEach; ++i) {
            JournalEntry entry;
            entry.codeBefore = entry.codeAfter = code;
            QString warning;
            EXPECT_TRUE(AppendJournal(target, entry, &warning));
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
        }
    };
    QTemporaryDir other;  // the second technician's laptop
    std::thread first(writer, Target(), "1111");
    std::thread second(writer, JournalTarget{JournalPath(other.path() + "/"), kServer}, "2222");
    first.join();
    second.join();
    EXPECT_EQ(JournalLines(Target(), "1111").size(), kLinesEach);
    EXPECT_EQ(JournalLines(Target(), "2222").size(), kLinesEach);
}

// The server is down during a job: the line stays on the laptop without a long wait and without
// naming the password, and goes to the server with the next job or journal --sync, once.
TEST_F(JournalServer, ServerDownKeepsTheLineAndSendsItLater) {
    const JournalTarget down{Target().localPath, "postgresql://korbi:geheim@127.0.0.1:1/korbi"};
    JournalEntry entry;
    entry.codeBefore = entry.codeAfter = "4C2D";
    entry.image = QByteArray(kImageSize, 'x');
    QElapsedTimer timer;
    timer.start();
    QString warning;
    EXPECT_TRUE(AppendJournal(down, entry, &warning));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(warning.contains("postgresql://korbi:***@127.0.0.1:1/korbi"))
        << warning.toStdString();
    EXPECT_FALSE(warning.contains("geheim"));

    QString error;
    EXPECT_EQ(SyncJournal(Target(), &error), 1) << error.toStdString();
    EXPECT_EQ(SyncJournal(Target(), &error), 0);
    ASSERT_EQ(JournalLines(Target(), "4c2d").size(), 1);
    JournalReader reader;
    ASSERT_TRUE(reader.Open(Target(), &error));
    QString time;
    EXPECT_EQ(reader.LatestImage("4C2D", &time, &error), entry.image);

    // A line kept while the server was down also goes with the next job's line.
    entry.codeBefore = entry.codeAfter = "5D3E";
    EXPECT_TRUE(AppendJournal(down, entry, &warning));
    EXPECT_TRUE(AppendJournal(Target(), JournalEntry(), &warning));
    EXPECT_EQ(JournalLines(Target(), "5D3E").size(), 1);
    EXPECT_EQ(JournalLines(Target()).size(), 3);
}

}  // namespace
