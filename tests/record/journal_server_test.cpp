// The journal on a real PostgreSQL server. scripts/test runs these inside a throw-away cluster
// (pg_virtualenv sets PGHOST, PGUSER and the like); without a server they are skipped.

#include <gtest/gtest.h>
#include <netdb.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "app/journalview.h"
#include "app/mainwindow.h"
#include "app/reportactions.h"
#include "app/seriesdialog.h"
#include "jobs/series.h"
#include "link/lpxsim.h"
#include "link/pressing_host.h"
#include "link/simdriver.h"
#include "record/codereservations.h"
#include "record/journalsender.h"
#include "record/journalstore.h"
#include "resources/catalogue.h"
#include "resources/msg.h"
#include "stalling_proxy.h"
#include "support/job_events.h"
#include "support/journal_lines.h"
#include "support/scripted_prompts.h"

namespace {

// "postgresql://" alone takes everything from the environment.
const QString kServer = QStringLiteral("postgresql://");
// However the server stalls, nothing waits much longer than one server wait after connecting.
constexpr int kAtMostMs = 3 * kJournalServerWaitMs;

// A name look-up that does not answer until it is released, as behind a resolver that is gone.
std::atomic<bool> lookupReleased{false};
int StalledLookup(const std::string&, std::vector<std::string>*) {
    while (!lookupReleased) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return EAI_AGAIN;
}

class JournalOnServer : public ::testing::Test {
  protected:
    void SetUp() override {
        JournalServer server;
        if (server.Open(kServer) != ServerStatus::Ok)
            GTEST_SKIP() << "no PostgreSQL server reachable: " << server.Cause().toStdString();
        server.Exec("DROP TABLE IF EXISTS journal, schema_version, code_reservation", {});
    }
    JournalTarget Target() const { return {JournalPath(dir.path() + "/"), kServer}; }
    JournalTarget Through(const QString& address) const { return {Target().localPath, address}; }
    QTemporaryDir dir;
};

// Two technicians write at the same moment: every line reaches the server, none stays pending.
TEST_F(JournalOnServer, TwoWritersAtOnceLoseNoLine) {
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
TEST_F(JournalOnServer, ServerDownKeepsTheLineAndSendsItLater) {
    const JournalTarget down = Through("postgresql://korbi:geheim@127.0.0.1:1/korbi");
    JournalEntry entry;
    entry.codeBefore = entry.codeAfter = "4C2D";
    entry.image = QByteArray(kImageSize, 'x');
    QString warning;
    EXPECT_TRUE(AppendJournal(down, entry, &warning));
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

// A server that stops answering at any step, a locked table, or Ctrl+C during the wait: the job's
// line is kept in the local record (and reaches the server with the next sync), the wait ends
// after the server's wait, and the user reads why; a listing that stalls fails, it does not end
// as if complete.
TEST_F(JournalOnServer, ServerFaultsNeitherHangNorLoseTheLine) {
    const struct {
        const char* fault;
        const char* stallAt;  // the client's message the proxy stalls at; "": no answer at all
        bool listing;         // the fault hits korbi-cli journal rather than a job's line
        const char* says;
    } rows[] = {
        {"connect", "", false, "keine Antwort"},
        {"insert", "INSERT INTO journal", false, "keine Antwort"},
        {"listing", "ORDER BY time_utc", true, "keine Antwort"},
        {"locked", nullptr, false, "gesperrt"},
        {"interrupt", nullptr, false, "abgebrochen"},
        {"name lookup", nullptr, false, "nicht innerhalb von 3 Sekunden aufgelöst"},
    };
    int kept = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fault);
        std::unique_ptr<StallingProxy> proxy;
        if (row.stallAt) proxy = std::make_unique<StallingProxy>(row.stallAt);
        JournalServer locker;
        if (QByteArray(row.fault) == "locked") {
            ASSERT_EQ(locker.Open(kServer), ServerStatus::Ok);
            ASSERT_EQ(locker.Exec("BEGIN; LOCK TABLE journal IN ACCESS EXCLUSIVE MODE", {}),
                      ServerStatus::Ok);
        }
        int interrupt[2] = {-1, -1};
        if (QByteArray(row.fault) == "interrupt") {
            ASSERT_EQ(pipe(interrupt), 0);
            ASSERT_EQ(write(interrupt[1], "x", 1), 1);
            SetJournalServerInterrupt(interrupt[0]);
        }
        JournalTarget target = proxy ? Through(proxy->Address()) : Target();
        if (QByteArray(row.fault) == "name lookup") {
            SetHostLookup(StalledLookup);
            target = Through("postgresql://korbi-journal.invalid");
        }
        QElapsedTimer timer;
        timer.start();
        QString text;
        if (row.listing) {
            JournalReader reader;
            QStringList fields;
            ASSERT_TRUE(reader.Open(target, &text)) << text.toStdString();
            ASSERT_TRUE(reader.Select({}, {}, &text));
            while (reader.Next(&fields)) {
            }
            EXPECT_TRUE(reader.Failed(&text));
        } else {
            JournalEntry entry;
            entry.codeBefore = entry.codeAfter = "6E4F";
            EXPECT_TRUE(AppendJournal(target, entry, &text));
            ++kept;
        }
        EXPECT_LT(timer.elapsed(), kAtMostMs);
        EXPECT_TRUE(text.contains(row.says)) << text.toStdString();
        SetJournalServerInterrupt(-1);
        SetHostLookup(nullptr);
        for (int fd : interrupt) close(fd);
        locker.Exec("ROLLBACK", {});
    }
    lookupReleased = true;
    // The listing sent what waited before it stalled; the sync sends the rest.
    QString error;
    EXPECT_GE(SyncJournal(Target(), &error), 1) << error.toStdString();
    EXPECT_EQ(JournalLines(Target(), "6E4F").size(), kept);
}

// The window writes its lines through a sender: Append returns at once while the server stalls,
// and a window that closes ends the wait at once and keeps the line in the local record.
TEST_F(JournalOnServer, TheWindowsSenderNeverWaitsOnTheServer) {
    StallingProxy proxy("INSERT INTO journal");
    QStringList warnings;
    std::mutex mutex;
    QElapsedTimer timer;
    timer.start();
    {
        JournalSender sender([&](const QString& warning) {
            std::lock_guard<std::mutex> lock(mutex);
            warnings << warning;
        });
        JournalEntry entry;
        entry.codeBefore = entry.codeAfter = "8B6C";
        sender.Append(Through(proxy.Address()), entry);
    }
    EXPECT_LT(timer.elapsed(), kJournalServerWaitMs);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("abgebrochen")) << warnings.first().toStdString();
    QString error;
    EXPECT_EQ(SyncJournal(Target(), &error), 1) << error.toStdString();
}

// The journal window and its report read through a server that never answers: the window says
// that it is reading while the server is waited for, then shows why it failed, as the report's
// box does; closed while it waits, it closes at once.
TEST_F(JournalOnServer, TheJournalWindowNeverWaitsOnTheServer) {
    StallingProxy proxy("");
    ScriptedPrompts prompts;
    AppEnvironment env;
    env.prompts = &prompts;
    MainWindow window(env);
    JobRecord record;
    record.path = Target().localPath;
    record.server = proxy.Address();
    window.Jobs().SetRecord(record);
    const JournalTarget stalled = Through(proxy.Address());
    {
        JournalWindow journal(stalled, &window, &prompts);
        QSignalSpy read(&journal, &JournalWindow::Read);
        EXPECT_TRUE(journal.Busy());
        EXPECT_EQ(journal.lblJournalLines->text(), Text(Msg::JournalLoading));
        ASSERT_TRUE(read.wait(10000));
        const QString error = read.first().first().toString();
        EXPECT_TRUE(error.contains("keine Antwort")) << error.toStdString();
        EXPECT_EQ(journal.lblJournalLines->text(), error);
        EXPECT_FALSE(journal.Busy());

        auto* report = journal.findChild<ReportActions*>();
        ASSERT_TRUE(report);
        QSignalSpy done(report, &ReportActions::Done);
        journal.btnJournalReport->menu()->actions().first()->trigger();
        EXPECT_TRUE(window.StatusText().contains("gelesen")) << window.StatusText().toStdString();
        ASSERT_TRUE(done.wait(10000));
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_TRUE(prompts.records.first().text.contains("keine Antwort"));
    }
    const int connections = proxy.Accepted();
    auto closed = std::make_unique<JournalWindow>(stalled, &window, &prompts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.Accepted() > connections; }, 10000));
    QElapsedTimer timer;
    timer.start();
    closed.reset();
    // At once, not when the server's wait would have ended.
    EXPECT_LT(timer.elapsed(), kJournalServerWaitMs / 3);

    // A series with a code list asks the server for its codes away from the window's thread,
    // and says before the first press that it cannot start.
    SeriesDialog series(window);
    series.edtCount->setValue(1);
    QTest::keyClicks(series.edtCodeList, "2E00-2E03");
    prompts.Clear();
    prompts.answers = {BoxAnswer::No};  // no going on by the local record alone
    timer.restart();
    QTest::mouseClick(series.btnStart, Qt::LeftButton);
    EXPECT_LT(timer.elapsed(), kJournalServerWaitMs / 3);
    RunEventsUntil([&series] { return series.btnStart->isEnabled(); });
    EXPECT_EQ(prompts.MessageIds(), QList<int>{Msg::SeriesAskLocalCodes});
    ASSERT_EQ(series.lstReport->count(), 1);
    EXPECT_TRUE(series.lstReport->item(0)->text().contains("keine Antwort"))
        << series.lstReport->item(0)->text().toStdString();
}

// A pending line whose values the server refuses (an old journal's tail of NUL bytes) is set aside
// with a line that names it; the lines behind it reach the server. Syncs that run at the same
// moment count each line once, by the one that stored it.
TEST_F(JournalOnServer, ARefusedLineIsSetAsideAndSyncsCountWhatTheySent) {
    const JournalTarget down = Through("postgresql://127.0.0.1:1/korbi");
    JournalEntry broken;
    broken.codeBefore = broken.codeAfter = "7A5B";
    broken.fileName = QStringLiteral("Kunde") + QChar(0) + QChar(0);
    constexpr int kGood = 40;
    QString text;
    ASSERT_TRUE(AppendJournal(down, broken, &text));
    for (int i = 0; i < kGood; ++i) ASSERT_TRUE(AppendJournal(down, JournalEntry(), &text));

    int sent[3] = {};
    QStringList setAside[3];
    std::thread syncs[3];
    for (int i = 0; i < 3; ++i) {
        syncs[i] = std::thread([&, i] {
            QString error;
            sent[i] = SyncJournal(Target(), &error, &setAside[i]);
            EXPECT_GE(sent[i], 0) << error.toStdString();
        });
    }
    for (std::thread& sync : syncs) sync.join();
    EXPECT_EQ(sent[0] + sent[1] + sent[2], kGood);
    const QStringList named = setAside[0] + setAside[1] + setAside[2];
    ASSERT_FALSE(named.isEmpty());
    EXPECT_TRUE(named.first().contains("7A5B")) << named.first().toStdString();
    EXPECT_EQ(JournalLines(Target()).size(), kGood);

    QStringList again;
    EXPECT_EQ(SyncJournal(Target(), &text, &again), 0);
    EXPECT_TRUE(again.isEmpty());
}

// Two stations reserve the same codes at the same moment: each code goes to exactly one of them.
// A code the record shows on a device is never handed out; a released code is free again, a used
// one never; without the server nothing is reserved.
TEST_F(JournalOnServer, EachRadioCodeIsReservedOnce) {
    JournalEntry carried;
    carried.codeBefore = carried.codeAfter = "2A00";
    QString text;
    ASSERT_TRUE(AppendJournal(Target(), carried, &text));
    CodeReservations stations[2];
    ASSERT_TRUE(stations[0].Open(kServer)) << stations[0].Cause().toStdString();
    ASSERT_TRUE(stations[1].Open(kServer)) << stations[1].Cause().toStdString();
    QStringList codes;
    for (int i = 0; i < 40; ++i)
        codes << QStringLiteral("2B%1").arg(i, 2, 16, QChar('0')).toUpper();
    QStringList got[2];
    std::thread both[2];
    for (int s = 0; s < 2; ++s) {
        both[s] = std::thread([&, s] {
            for (const QString& code : codes) {
                if (stations[s].Reserve(code) == CodeClaim::Reserved) got[s] << code;
            }
        });
    }
    for (std::thread& station : both) station.join();
    EXPECT_EQ(got[0].size() + got[1].size(), codes.size());
    for (const QString& code : codes) EXPECT_NE(got[0].contains(code), got[1].contains(code));

    const struct {
        int station;
        const char* step;  // reserve, release, used, check
        const char* code;
        CodeClaim claim;  // of reserve and check
    } steps[] = {
        {0, "reserve", "2a00", CodeClaim::Taken},
        {0, "check", "2A00", CodeClaim::Taken},
        {0, "reserve", "2C00", CodeClaim::Reserved},
        {0, "reserve", "2C00", CodeClaim::Reserved},
        {1, "reserve", "2C00", CodeClaim::Taken},
        {0, "release", "2C00", {}},
        {1, "check", "2C00", CodeClaim::Free},
        {1, "reserve", "2C00", CodeClaim::Reserved},
        {1, "used", "2C00", {}},
        {1, "release", "2C00", {}},
        {0, "reserve", "2C00", CodeClaim::Taken},
    };
    for (const auto& step : steps) {
        CodeReservations& station = stations[step.station];
        const QByteArray what(step.step);
        SCOPED_TRACE(what.toStdString() + " " + step.code);
        if (what == "reserve") {
            EXPECT_EQ(station.Reserve(step.code), step.claim);
        }
        if (what == "check") {
            EXPECT_EQ(station.Check(step.code), step.claim);
        }
        if (what == "release") {
            EXPECT_TRUE(station.Release(step.code));
        }
        if (what == "used") {
            EXPECT_TRUE(station.MarkUsed(step.code));
        }
    }
    CodeReservations down;
    EXPECT_FALSE(down.Open("postgresql://127.0.0.1:1/korbi"));
    EXPECT_EQ(down.Reserve("2D00"), CodeClaim::Unavailable);
}

// A series with a code list on the company's server: a code another station holds is skipped,
// the code of a device that failed before its write goes to the next device, and each code a
// device took stays reserved for good.
TEST_F(JournalOnServer, ASeriesReservesItsCodesOnTheServer) {
    CodeReservations other;
    ASSERT_TRUE(other.Open(kServer)) << other.Cause().toStdString();
    ASSERT_EQ(other.Reserve("2D01"), CodeClaim::Reserved);

    LpxSim sim;
    for (uint16_t code : {0x0000, 0x5C03, 0x6D04}) sim.AddDevice(code, 0x21);
    SimDriver driver(sim);
    ScriptedPrompts prompts;
    SettingsModel settings(&prompts);
    ShowDeviceSettings(sim, 1, settings);
    LpxAdapter adapter(&driver);
    struct Host : PressingHost, SeriesHost {
        using PressingHost::PressingHost;
        void DeviceStarting(int, int, const QString&) override {}
        void SeriesLine(const QString& line) override { lines << line; }
        QStringList lines;
    } host(sim, prompts);
    DeviceJobs jobs(adapter, host);
    host.jobs = &jobs;
    host.view = &settings;
    host.presses = {0, 1, 1, 2, 2};
    JobRecord record;
    record.path = Target().localPath;
    record.server = kServer;
    jobs.SetRecord(record);
    SeriesPlan plan;
    plan.count = 2;
    plan.codes = QStringList{"2D00", "2D01", "2D02"};
    Series series(jobs, host, plan, WriteRequestOf(settings));

    EXPECT_EQ(series.Run(), SeriesEnd::Complete) << host.lines.join('\n').toStdString();
    EXPECT_EQ(series.Written(), 2);
    EXPECT_EQ(sim.Device(1).RadioCode(), 0x2D00);
    EXPECT_EQ(sim.Device(2).RadioCode(), 0x2D02);
    EXPECT_TRUE(host.lines.join('\n').contains("2D01")) << host.lines.join('\n').toStdString();
    JournalServer server;
    ASSERT_EQ(server.Open(kServer), ServerStatus::Ok);
    ServerRows rows;
    ASSERT_EQ(server.Exec("SELECT string_agg(code || ':' || state, ' ' ORDER BY code) "
                          "FROM code_reservation",
                          {}, &rows),
              ServerStatus::Ok);
    EXPECT_EQ(rows.Text(0, 0), "2D00:used 2D01:reserved 2D02:used");
}

// Every way a code reaches a device claims it first: a code the record shows on a device is
// given again only when the user agrees (the window asks, korbi-cli needs --reuse-code), one
// another station reserved is refused, and so is every code while the server cannot be asked.
TEST_F(JournalOnServer, EveryPathClaimsItsCodeOnTheServer) {
    enum Path { Write, Change, SeriesList, SeriesOne };
    enum State { Free, Held, HeldGivenAgain, ReservedElsewhere, ServerDown };
    const struct {
        const char* name;
        Path path;
        bool window;  // asks about a held code; korbi-cli decides by --reuse-code
    } paths[] = {
        {"window write with Neu", Write, true},
        {"window code change", Change, true},
        {"write --new-code", Write, false},
        {"change-code", Change, false},
        {"window series with a list", SeriesList, true},
        {"write --repeat=1 --new-code", SeriesOne, false},
    };
    QTemporaryDir otherStationDir;
    CodeReservations otherStation;
    ASSERT_TRUE(otherStation.Open(kServer)) << otherStation.Cause().toStdString();
    for (int p = 0; p < int(std::size(paths)); ++p) {
        for (const State state : {Free, Held, HeldGivenAgain, ReservedElsewhere, ServerDown}) {
            const auto& path = paths[p];
            const QString code = QStringLiteral("3%1%2A").arg(p).arg(int(state));
            SCOPED_TRACE(std::string(path.name) + " " + code.toStdString());
            if (state == Held || state == HeldGivenAgain) {
                JournalEntry other;  // another station's device carries the code
                other.codeBefore = other.codeAfter = code;
                QString text;
                ASSERT_TRUE(AppendJournal({JournalPath(otherStationDir.path() + "/"), kServer},
                                          other, &text));
            }
            if (state == ReservedElsewhere)
                ASSERT_EQ(otherStation.Reserve(code), CodeClaim::Reserved);
            LpxSim sim;
            sim.AddDevice(0x5C03, 0x21);
            SimDriver driver(sim);
            ScriptedPrompts prompts;
            prompts.allowUnexpectedOk = true;
            SettingsModel settings(&prompts);
            ShowDeviceSettings(sim, 0, settings);
            LpxAdapter adapter(&driver);
            struct Host : PressingHost, SeriesHost {
                using PressingHost::PressingHost;
                void DeviceStarting(int, int, const QString&) override {}
                void SeriesLine(const QString&) override {}
            } host(sim, prompts);
            DeviceJobs jobs(adapter, host);
            host.jobs = &jobs;
            host.view = &settings;
            JobRecord record;
            record.path = Target().localPath;
            record.server = state == ServerDown ? "postgresql://127.0.0.1:1/korbi" : kServer;
            jobs.SetRecord(record);
            jobs.SetCodeReuse(path.window               ? CodeReuse::Ask
                              : state == HeldGivenAgain ? CodeReuse::Allowed
                                                        : CodeReuse::Refused);
            if (path.path != SeriesList) prompts.answers << BoxAnswer::Yes;  // change the code?
            if (path.window && path.path != SeriesList &&
                (state == Held || state == HeldGivenAgain))
                prompts.answers << (state == Held ? BoxAnswer::No : BoxAnswer::Yes);
            SeriesPlan plan;
            plan.count = 1;
            if (path.path == SeriesList) plan.codes = QStringList{code};
            if (path.path == SeriesOne) plan.newCode = code;
            if (path.path == Write) settings.SetText(Field::newRadioCode, code);
            if (path.path == Write) host.Write();
            if (path.path == Change) host.ChangeCode(code);
            if (path.path == SeriesList || path.path == SeriesOne) {
                Series series(jobs, host, plan, WriteRequestOf(settings));
                series.Run();
            }
            const bool gets = state == Free || (state == HeldGivenAgain && path.path != SeriesList);
            EXPECT_EQ(sim.Device(0).RadioCode() == code.toUShort(nullptr, 16), gets);
            EXPECT_TRUE(prompts.answers.isEmpty());
            JournalServer server;
            ASSERT_EQ(server.Open(kServer), ServerStatus::Ok);
            ServerRows rows;
            ASSERT_EQ(server.Exec("SELECT coalesce(max(code_given_again), -1), "
                                  "(SELECT state FROM code_reservation WHERE code = $1) "
                                  "FROM journal WHERE upper(code_after) = $1 AND code_before <> $1",
                                  {TextValue(code)}, &rows),
                      ServerStatus::Ok);
            EXPECT_EQ(rows.Number(0, 0), !gets ? -1 : state == HeldGivenAgain ? 1 : 0);
            // A code a device took stays taken; one no device took is free again.
            const QString reservation = rows.Text(0, 1);
            EXPECT_EQ(reservation, gets                         ? "used"
                                   : state == ReservedElsewhere ? "reserved"
                                                                : QString());
        }
    }
}

// A station whose network stalls in the middle of a transaction holds its locks for one server
// wait at most: the server ends its session, and a second station records and reserves.
TEST_F(JournalOnServer, AStalledStationBlocksNobody) {
    CodeReservations first;
    ASSERT_TRUE(first.Open(kServer));  // the tables are there
    StallingProxy proxy("COMMIT");
    JournalServer stalled;
    ASSERT_EQ(stalled.Open(proxy.Address()), ServerStatus::Ok) << stalled.Cause().toStdString();
    ASSERT_EQ(stalled.Exec("BEGIN; LOCK TABLE journal, code_reservation IN EXCLUSIVE MODE", {}),
              ServerStatus::Ok);
    EXPECT_EQ(stalled.Exec("COMMIT", {}), ServerStatus::TimedOut);
    // The proxy keeps the stalled connection open, as a stalled network does.
    JournalServer watch;
    ASSERT_EQ(watch.Open(kServer), ServerStatus::Ok);
    ServerRows rows;
    QElapsedTimer waited;
    waited.start();
    for (;; QThread::msleep(100)) {
        ASSERT_EQ(watch.Exec("SELECT count(*) FROM pg_stat_activity "
                             "WHERE state LIKE 'idle in transaction%'",
                             {}, &rows),
                  ServerStatus::Ok);
        if (rows.Number(0, 0) == 0 || waited.elapsed() > 10 * kJournalServerWaitMs) break;
    }
    EXPECT_EQ(rows.Number(0, 0), 0) << "the stalled session still holds its locks";
    JournalEntry line;
    line.codeBefore = line.codeAfter = "3F00";
    QString warning;
    ASSERT_TRUE(AppendJournal(Target(), line, &warning));
    EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    CodeReservations second;
    ASSERT_TRUE(second.Open(kServer));
    EXPECT_EQ(second.Reserve("3F01"), CodeClaim::Reserved);
}

}  // namespace
