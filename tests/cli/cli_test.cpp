// korbi-cli end to end: its own process against files in a temporary folder and lpx-sim on a
// pseudo-terminal.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "cli_run.h"
#include "config/numbers.h"
#include "config/settingstable.h"
#include "files/fileerrors.h"
#include "lpxsim_process.h"
#include "record/journal.h"
#include "resources/catalogue.h"
#include "resources/msg.h"
#include "shell_terminal.h"
#include "started_window.h"
#include "support/journal_lines.h"

namespace {

class CliTest : public ::testing::Test {
  protected:
    CliRun Run(const QStringList& arguments) { return RunCli(home.path(), arguments); }
    QString Path(const QString& name) const { return home.filePath(name); }
    // The shipped template saved as a.Korbi.
    QString TemplateFile() {
        WriteBytes(Path("a.Korbi"),
                   ReadBytes(QString(KORBI_SOURCE_DIR) + "/resources/Default_v2.b"));
        return Path("a.Korbi");
    }
    QTemporaryDir home;
    const std::string logPath = Path("lpx-sim.log").toStdString();
};

// Wrong calls, missing files and a missing LPX end with their own statuses.
TEST_F(CliTest, ExitStatusesOfCallsThatCannotWork) {
    const struct {
        QStringList arguments;
        int status;
    } rows[] = {
        {{"--version"}, 0},
        {{"frobnicate"}, 2},
        {{"journal", "extra"}, 2},
        {{"journal", "--since=gestern"}, 2},
        {{"journal", "--until=2026-02-30"}, 2},
        {{"journal", "--device=zz"}, 2},
        {{"journal", "--device=12345"}, 2},
        {{"journal", "--device=2d"}, 0},
        {{"info", "--json"}, 2},
        {{"info", "--port=/nonexistent/tty"}, 3},
        {{"info", "--simulate"}, 0},
        {{"info", "\u2013simulate"}, 2},
        {{"read", "--simulate=3"}, 2},
        {{"journal", "--json", "--csv"}, 2},
        {{"journal", "--journal=mysql://x"}, 2},
        {{"journal", "--sync"}, 2},
        {{"restore"}, 2},
        {{"restore", "9999"}, 1},
        {{"restore", "../x"}, 2},
        {{"show", "missing.Korbi"}, 2},
        {{"change-code", "XYZ", "--simulate"}, 1},
        {{"help", "frobnicate"}, 2},
        {{"completion", "tcsh"}, 2},
        {{"fields", "extra"}, 2},
    };
    for (const auto& row : rows) {
        const CliRun run = Run(row.arguments);
        EXPECT_EQ(run.status, row.status) << row.arguments.join(' ').toStdString() << "\n"
                                          << run.err.toStdString();
        // An error speaks with the program's name first (after the practice mode's caption).
        const QString first = QString(run.err).remove(Text(Msg::PracticeCaption) + '\n');
        if (row.status != 0) {
            EXPECT_TRUE(first.startsWith("korbi-cli: ")) << run.err.toStdString();
        }
    }
    EXPECT_TRUE(Run({"show", "missing.Korbi"}).err.contains(FileErrorCause(ENOENT)));
    // One new radio code for a whole series would give every device the same code; a code list
    // that holds a forbidden or a repeated code, or comes without a series, is refused before
    // the LPX is asked (no --port: a press would be needed otherwise).
    WriteBytes(Path("twice.txt"), "# Karton 7\n1001\n\n1001\n");
    const struct {
        QStringList options;
        const char* says;
    } refused[] = {
        {{"--repeat", "--new-code=1234"}, "--new-code"},
        {{"--new-codes=1000-1001"}, "--repeat"},
        {{"--repeat", "--new-codes=FFF0-FFFF"}, "FFFF"},
        {{"--repeat", "--new-codes=" + Path("twice.txt")}, "Zeilen 2 und 4"},
        {{"--repeat", "--new-codes=" + Path("missing.txt")}, "missing.txt"},
    };
    for (const auto& row : refused) {
        const CliRun run = Run(QStringList{"write", TemplateFile()} + row.options);
        EXPECT_EQ(run.status, 2) << row.options.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(row.says)) << run.err.toStdString();
    }
    // A code list needs the company's server to reserve its codes: without it the series does
    // not start (before the LPX is asked), unless the local record alone is asked for.
    const struct {
        bool offline;
        int status;
        const char* says;
    } unreserved[] = {{false, 1, "die Serie beginnt nicht"},
                      {true, 3, "nur nach dem lokalen Protokoll"}};
    for (const auto& row : unreserved) {
        QStringList arguments{"write",
                              TemplateFile(),
                              "--repeat",
                              "--new-codes=2A00-2A01",
                              "--journal=postgresql://127.0.0.1:1/korbi",
                              "--port=/nonexistent/tty"};
        if (row.offline) arguments << "--offline-codes";
        const CliRun run = Run(arguments);
        EXPECT_EQ(run.status, row.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(row.says)) << run.err.toStdString();
    }
    // A data folder that cannot be made is said; nothing goes beside the program instead.
    QDir(Path(".local")).removeRecursively();
    WriteBytes(Path(".local"), "a file where the data folder's parent belongs");
    const CliRun noData = Run({"journal"});
    EXPECT_EQ(noData.status, 2);
    EXPECT_TRUE(noData.err.contains(Path(".local/share/TALO"))) << noData.err.toStdString();
}

// Each command's help: its usage, options, exit statuses and an example, the same whether asked
// as COMMAND --help or help COMMAND, and none of the other commands' options.
TEST_F(CliTest, HelpPerCommand) {
    const CliRun write = Run({"write", "--help"});
    EXPECT_EQ(write.status, 0);
    EXPECT_EQ(write.out, Run({"help", "write"}).out);
    for (const char* part : {"Aufruf: korbi-cli write DATEI", "--verify", "--new-codes=LISTE",
                             "Rückgabewerte:\n  0", "  130  ", "Beispiel:\n  korbi-cli write "})
        EXPECT_TRUE(write.out.contains(part)) << part << "\n" << write.out.toStdString();
    EXPECT_FALSE(write.out.contains("--csv"));
    EXPECT_FALSE(write.out.contains("show DATEI"));
    const CliRun all = Run({"--help"});
    EXPECT_TRUE(all.out.contains("fields [--json]") && all.out.contains("--csv"));
}

// A command loads the libraries of its own work only: the commands on files start like a bare Qt
// tool, without Qt SQL or Qt's graphical side; the record's commands without the latter.
TEST_F(CliTest, CommandsLoadOnlyTheLibrariesTheyUse) {
    const struct {
        QStringList arguments;
        QStringList loaded;
        QStringList notLoaded;
    } rows[] = {
        {{"show", TemplateFile()}, {"libQt6Core"}, {"libQt6Sql", "libQt6Gui"}},
        {{"fields"}, {"libQt6Core"}, {"libQt6Sql", "libQt6Gui"}},
        {{"journal"}, {"libQt6Sql"}, {"libQt6Gui"}},
    };
    for (const auto& row : rows) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", Path(".local/share"));
        env.insert("LD_DEBUG", "files");  // the dynamic loader names each library it loads
        cli.setProcessEnvironment(env);
        cli.start(KORBI_CLI_PATH, row.arguments);
        ASSERT_TRUE(cli.waitForFinished());
        const QString arguments = row.arguments.join(' ');
        EXPECT_EQ(cli.exitCode(), 0) << arguments.toStdString();
        const QString loader = QString::fromLocal8Bit(cli.readAllStandardError());
        for (const QString& library : row.loaded)
            EXPECT_TRUE(loader.contains("file=" + library))
                << (arguments + ": " + library).toStdString();
        for (const QString& library : row.notLoaded)
            EXPECT_FALSE(loader.contains("file=" + library))
                << (arguments + ": " + library).toStdString();
    }
}

// fields names every setting once, and the range it gives is the one the entry rules hold: its
// largest value is stored, one step more is refused.
TEST_F(CliTest, FieldsGiveEachSettingItsNameAndRange) {
    const CliRun run = Run({"fields"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kFieldCount);
    QSet<QString> names;
    for (const QString& line : lines) {
        const QStringList columns = line.split('\t');
        ASSERT_EQ(columns.size(), 6) << line.toStdString();
        EXPECT_TRUE(QRegularExpression("^[a-z][A-Za-z0-9]+$").match(columns[0]).hasMatch());
        names.insert(columns[0]);
        const QStringList range = columns[5].split("..");
        if (range.size() != 2 || columns[3].startsWith("Funkkennung")) continue;
        const bool tenths = columns[3].contains("Nachkommastelle");
        const double step = tenths ? 0.1 : 1;
        const double low = QString(range[0]).replace(',', '.').toDouble();
        const double high = QString(range[1]).replace(',', '.').toDouble();
        const struct {
            double value;
            int status;
        } probes[] = {{low, 0}, {high, 0}, {high + step, 1}, {low - step, low > 0 ? 1 : 2}};
        for (const auto& probe : probes) {
            const QString value = QString::number(probe.value, 'f', tenths ? 1 : 0);
            const CliRun set =
                Run({"set", TemplateFile(), "radioTestAlarmActive=ja", columns[0] + '=' + value});
            EXPECT_EQ(set.status, probe.status)
                << line.toStdString() << " = " << value.toStdString() << set.err.toStdString();
        }
    }
    EXPECT_EQ(names.size(), kFieldCount);
    const QJsonArray json = QJsonDocument::fromJson(Run({"fields", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(json.size(), kFieldCount);
    const QJsonObject pressTime = json[int(Field::pressTimeSeconds)].toObject();
    EXPECT_EQ(pressTime["name"], "pressTimeSeconds");
    EXPECT_EQ(pressTime["type"], "decimal");
    EXPECT_EQ(pressTime["minimum"], 0.5);
    EXPECT_EQ(pressTime["maximum"], 25.5);
}

// A password never shows, whichever form the server's address came in, also not in the echo of
// a mistyped option; an address that is not understood is said to be so.
TEST_F(CliTest, JournalServerPasswordsNeverShow) {
    const struct {
        QStringList arguments;
        const char* variable;  // KORBI_JOURNAL
        const char* says;
    } rows[] = {
        {{"journal", "--jornal=postgresql://u:geheim@h/db"},
         "",
         "--jornal=postgresql://u:***@h/db"},
        {{"journal"},
         "host=127.0.0.1 port=1 password=geheim sslpassword='ge heim'",
         "host=127.0.0.1 port=1 password=*** sslpassword=***"},
        {{"journal", "--sync", "--journal=postgresql://u:geheim@127.0.0.1:1/db?sslpassword=geheim"},
         "",
         "postgresql://u:***@127.0.0.1:1/db?sslpassword=***"},
        {{"journal", "--sync", "--journal=postgresql://u:Ge heim9@127.0.0.1:1/db"},
         "",
         "postgresql://u:***@127.0.0.1:1/db"},
        {{"journal", "--sync", "--journal=postgresql://u:Geheim1256"}, "", "postgresql://u:***"},
    };
    for (const auto& row : rows) {
        qputenv("KORBI_JOURNAL", row.variable);
        const CliRun run = Run(row.arguments);
        qunsetenv("KORBI_JOURNAL");
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(row.says)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("eheim") || run.err.contains("heim'"))
            << run.err.toStdString();
    }
}

// korbi-cli takes the password off its own command line as soon as it has read it: while it
// waits on the server, other users' process lists do not show it.
TEST_F(CliTest, APasswordLeavesTheProcessList) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    CliProcess cli(home.path(),
                   {"journal", "--sync",
                    QStringLiteral("--journal=postgresql://u:Geheim1256@127.0.0.1:%1/db")
                        .arg(ntohs(address.sin_port))});
    // A server that takes the connection and never answers: korbi-cli waits for it.
    pollfd connected{listener, POLLIN, 0};
    ASSERT_EQ(poll(&connected, 1, 10000), 1);
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(cli.Pid()));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    const QByteArray shown = commandLine.readAll();
    EXPECT_TRUE(shown.contains("--journal=postgresql://u:***@127.0.0.1:")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Geheim"));
    EXPECT_EQ(cli.Finish().status, 2);
    close(listener);
}

}  // namespace

// show --json holds what the window shows after File > Open of the same file, control by
// control, and the messages the opening raised, in order; diff tells equal files from others.
TEST(CliSettings, ShowIsTheWindowsViewAndDiffComparesIt) {
    Machine machine;
    machine.Ship();
    std::unique_ptr<MainWindow> window = machine.Start();
    const QString home = machine.root.path() + "/home";

    QByteArray codes = TemplateWith(0x44, 0xFF);  // door code 3 FFFF: the code rule warns
    codes[0x45] = char(0xFF);
    codes[0x30] = codes[0x3D] = char(0x10);  // zone C in both groups ends up restricted only
    QByteArray foreign = TemplateWith(0x2E, 0x05);
    foreign[0x3C] = char(0xFF);  // press time above its bound
    foreign[0x36] = char(0xFC);  // activation delay 25.2 s
    const struct {
        const char* name;
        QByteArray bytes;
    } images[] = {
        {"codes.Korbi", codes},
        {"v1.Korbi", TemplateWith(0x3A, 0x07, 1)},
        {"foreign.Korbi", foreign},
    };
    for (const auto& image : images) {
        const QString path = home + "/" + image.name;
        WriteBytes(path, image.bytes);
        machine.prompts.Clear();
        machine.prompts.paths = {path};
        window->onOpenTriggered();
        const QMap<QString, QString> view = ViewOf(*window);

        // The window does not take a foreign product's file; the JSON is the same under any
        // locale.
        const CliRun run = RunCli(home, {"show", path, "--json"});
        const bool foreignProduct = image.bytes == foreign;
        ASSERT_EQ(run.status, foreignProduct ? 1 : 0) << run.err.toStdString();
        EXPECT_EQ(run.err.contains(path), foreignProduct);
        EXPECT_EQ(run.out,
                  CliProcess(home, {"show", path, "--json"}, -1, "de_DE.UTF-8").Finish().out);
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        ASSERT_EQ(json.size(), kFieldCount + 1) << image.name;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() == "messages") continue;
            // Keyed by the setting's name, typed by what it holds.
            const std::optional<Field> field = FindSetting(it.key());
            ASSERT_TRUE(field && SettingOf(*field).name == it.key()) << it.key().toStdString();
            const SettingType type = SettingOf(*field).type;
            const bool number = type == SettingType::WholeNumber || type == SettingType::Tenths;
            EXPECT_EQ(it.value().isDouble() || it.value().isNull(), number)
                << it.key().toStdString();
            EXPECT_EQ(it.value().isBool(), type == SettingType::Tick) << it.key().toStdString();
            QString shown = it.value().isBool() ? (it.value().toBool() ? "ticked" : "-")
                                                : it.value().toString();
            if (it.value().isDouble())
                shown = QString::number(it.value().toDouble()).replace('.', DecimalSeparator());
            EXPECT_EQ(shown, view[SettingOf(*field).control])
                << image.name << " " << it.key().toStdString();
        }
        QList<int> messages;
        for (const QJsonValue id : json["messages"].toArray()) messages << id.toInt();
        EXPECT_EQ(messages, machine.prompts.MessageIds()) << image.name;
    }

    const struct {
        const char* a;
        const char* b;
        int status;
    } diffs[] = {
        {"codes.Korbi", "codes.Korbi", 0},
        {"codes.Korbi", "v1.Korbi", 1},
        {"codes.Korbi", "missing.Korbi", 2},
    };
    for (const auto& diff : diffs) {
        const CliRun run = RunCli(home, {"diff", home + "/" + diff.a, home + "/" + diff.b});
        EXPECT_EQ(run.status, diff.status) << diff.a << " " << diff.b;
        EXPECT_EQ(run.out.isEmpty(), diff.status != 1) << run.out.toStdString();
    }

    // set stores a value as given or refuses it and leaves the file as it was: 1 for a value
    // the window would not hold as typed, 2 for a call that names no stored field.
    const QString codesPath = home + "/codes.Korbi";
    // By setting name, or by the control name that scripts written before used.
    CliRun run = RunCli(home, {"set", codesPath, "shortTransmissions=14", "cbConfig_D5=true",
                               "pressTimeSeconds=3.5", "edtButtonActivationDelay=2,50"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray saved = ReadBytes(codesPath);
    EXPECT_EQ(uint8_t(saved[0x33]) >> 4, 14);
    EXPECT_EQ(uint8_t(saved[0x2D]) & 0x20, 0x20);
    EXPECT_EQ(uint8_t(saved[0x3C]), 35);
    EXPECT_EQ(uint8_t(saved[0x36]), 25);
    const struct {
        QString assignment;
        int status;
        int ruleMessage;  // the entry rule's own message, 0 for none
    } refused[] = {
        {"edtNoShortTx=19", 1, Msg::RangeNoShortTx},
        {"edtLongDoubleTriplePressTime=0.3", 1, Msg::RangePressTime},
        {"edtButtonActivationDelay=2.55", 1, 0},  // the file keeps tenths only
        {"edtNoShortTx=", 1, 0},
        {"edtNoShortTx=1\x7f", 1, 0},
        {"edtDoorCode1=12\u00853", 1, 0},
        {"edtMissedAck=7", 1, 0},  // disabled in the window
        {"edtNoShortTx=abc", 2, 0},
        {"edtRadioCodeNew=1234", 2, 0},
        {"edtNoSuchField=1", 2, 0},
        {"shortTransmissions=16", 1, Msg::RangeNoShortTx},
        {"restrictedZone3=vielleicht", 2, 0},
        {"newRadioCode=1234", 2, 0},
        // A later rule undoes an earlier assignment: a zone lives in one group only.
        {"continuousZone5=ja restrictedZone5=ja", 1, 0},
        {"restrictedZone5=ja restrictedZone5=nein", 1, 0},
    };
    for (const auto& row : refused) {
        run = RunCli(home,
                     QStringList{"set", codesPath, "edtNoShortTx=2"} + row.assignment.split(' '));
        EXPECT_EQ(run.status, row.status) << row.assignment.toStdString();
        EXPECT_TRUE(run.err.contains("korbi-cli: ") &&
                    (!row.ruleMessage || run.err.contains(Text(row.ruleMessage).left(20))))
            << run.err.toStdString();
        EXPECT_EQ(ReadBytes(codesPath), saved);
    }
    // What a rule changes besides the assignment is said, and stored.
    run = RunCli(home, {"set", codesPath, "restrictedZone0=ja"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.contains("korbi-cli: restrictedZone0=ja ändert auch continuousZone0"))
        << run.err.toStdString();
    const QJsonObject shown =
        QJsonDocument::fromJson(RunCli(home, {"show", codesPath, "--json"}).out.toUtf8()).object();
    EXPECT_EQ(shown["continuousZone0"], QJsonValue(false));
    EXPECT_EQ(shown["restrictedZone0"], QJsonValue(true));
}

// The journal's lines in the data folder under home.
QList<QStringList> JournalLines(const QString& home) {
    return JournalLines(
        JournalTarget{home + "/.local/share/TALO/K-ORBI Programmer (DE)/Protokoll.sqlite", {}});
}

// A read saved to a file, then that file written to two devices in a row: the LPX gets the
// window's command sequences, and each job leaves its journal line.
TEST_F(CliTest, ReadThenWriteTwoDevicesInARow) {
    LpxSimProcess lpx(logPath, {"--press-after=50", "--press-order=0,0,0,0,1,1", "--device=4C2D:21",
                                "--device=5D3E:21"});
    ASSERT_FALSE(lpx.path.empty());
    const QString port = "--port=" + QString::fromStdString(lpx.path);

    CliRun run = Run({"read", port, "-o", Path("taster")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(Text(Msg::PressToRead)));
    const QByteArray saved = ReadBytes(Path("taster.Korbi"));
    ASSERT_EQ(saved.size(), 256);
    EXPECT_EQ(uint8_t(saved[0x2F]), 0x21);
    EXPECT_EQ(saved.mid(0x20, 2), QByteArray("\x4C\x2D"));
    // The record keeps the file the read saved, and gives it back into a folder as CODE.Korbi.
    QDir().mkpath(Path("ordner"));
    run = Run({"restore", "4c2d", "-o", Path("ordner/")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(ReadBytes(Path("ordner/4C2D.Korbi")), saved);
    EXPECT_EQ(JournalLines(home.path())[0][ColSha256],
              QCryptographicHash::hash(saved, QCryptographicHash::Sha256).toHex());

    run = Run({"write", Path("taster.Korbi"), port, "--repeat=2"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Geschrieben: 2, fehlgeschlagen: 0, abgebrochen: 0"));

    std::vector<std::string> expected =
        Join(Identification(), {"m",     "m0622", "m0828", "m0830", "m0840", "m0848", "m0738",
                                "m0850", "m0858", "i4C2D", "M",     "x",     "x",     "x",
                                "x",     "x",     "x",     "x",     "x",     "x",     "m"});
    for (const std::string code : {"4C2D", "5D3E"})
        expected = Join(Join(expected, Identification()),
                        {"n", "n0327", "n022C", "n0730", "n0840", "n0848", "n053A", "n0850",
                         "n0858", "i" + code, "N", "n"});
    const std::vector<std::string> logged = LoggedCommands(logPath);
    ASSERT_EQ(logged.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(logged[i].substr(0, expected[i].size()), expected[i]) << i;

    const QList<QStringList> lines = JournalLines(home.path());
    ASSERT_EQ(lines.size(), 3);
    const struct {
        const char* job;
        const char* code;
        const char* file;
    } rows[] = {{"Lesen", "4C2D", "taster.Korbi"},
                {"Schreiben", "4C2D", "taster.Korbi"},
                {"Schreiben", "5D3E", "taster.Korbi"}};
    for (int i = 0; i < 3; ++i) {
        const QStringList& line = lines[i];
        EXPECT_EQ(line[ColJob], rows[i].job);
        EXPECT_EQ(line[ColCodeBefore], rows[i].code);
        EXPECT_EQ(line[ColCodeAfter], rows[i].code);
        EXPECT_EQ(line[ColFirmwareVersion], "2.1");
        EXPECT_EQ(line[ColFileName], Path(rows[i].file));
        EXPECT_EQ(line[ColSha256].size(), 64);
        EXPECT_EQ(line[ColOutcome], "ok");
        EXPECT_EQ(line[ColProgram], "cli");
    }
    EXPECT_EQ(lines[0][ColProductionDate].size(), 6);
    EXPECT_EQ(lines[1][ColSha256], lines[2][ColSha256]);  // the same settings went to both

    // The record gives back what was written, byte for byte; scripts find it by English keys.
    run = Run({"restore", "5d3e", "-o", Path("zurück")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QCryptographicHash::hash(ReadBytes(Path("zurück.Korbi")), QCryptographicHash::Sha256)
                  .toHex(),
              lines[2][ColSha256]);
    // For people: a table of aligned columns, local time, short hashes, lines of 160 at most.
    run = Run({"journal"});
    const QStringList table = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(table.size(), 4) << run.out.toStdString();
    EXPECT_TRUE(table[0].startsWith("Zeit   "));
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.20\\d\\d \\d\\d:\\d\\d  Lesen ")
                    .match(table[1])
                    .hasMatch())
        << table[1].toStdString();
    EXPECT_TRUE(table[1].contains(" " + lines[0][ColSha256].left(12) + " "));
    EXPECT_FALSE(table[1].contains(lines[0][ColSha256].left(13)));
    for (const QString& line : table) EXPECT_LE(line.size(), 160);
    EXPECT_EQ(table[1].indexOf("4C2D"), table[0].indexOf(Text(Msg::JournalColumnCodeBefore)));
    run = Run({"journal", "--json", "--device=5D3E"});
    const QJsonArray json = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(json.size(), 1) << run.out.toStdString();
    EXPECT_EQ(json[0]["codeBefore"].toString(), "5D3E");
    EXPECT_EQ(json[0]["job"].toString(), "Schreiben");
    EXPECT_FALSE(json[0]["loginName"].toString().isEmpty());
    EXPECT_EQ(json[0]["outcomeCode"].toString(), "ok");
}

// Ctrl+C while the write waits for its press is the abort button: the LPX's list is emptied,
// the line closed, the job journalled as aborted, and the exit status is 130. A closed terminal
// and a stop request must not leave the list armed for the next press either, nor must a second
// signal that comes while the list is being emptied: closing the terminal window of an
// interactive shell sends two SIGHUPs a fraction of a millisecond apart.
TEST_F(CliTest, InterruptEndsTheWaitAsTheAbortButtonDoes) {
    const int kTerminalClosed = 0,
              kSignals[][2] = {{SIGINT, 0},      {SIGTERM, 0},     {SIGHUP, 0},
                               {SIGINT, SIGINT}, {SIGHUP, SIGHUP}, {kTerminalClosed, 0}};
    const int kCloses = 12;
    for (int i = 0; i < 5 + kCloses; ++i) {
        const auto [first, second] = kSignals[std::min(i, 5)];
        SCOPED_TRACE(first ? strsignal(first) : "terminal closed");
        // The identification's press comes; the write's never does (there is no device 9).
        LpxSimProcess lpx(logPath, {"--press-after=50", "--press-order=0,9", "--device=4C2D:21"});
        ASSERT_FALSE(lpx.path.empty());
        const QStringList arguments{"write", TemplateFile(),
                                    "--port=" + QString::fromStdString(lpx.path)};
        if (first == kTerminalClosed) {
            ShellOnTerminal shell;
            const std::string h = home.path().toStdString();
            std::string line =
                "HOME=" + h + " XDG_DATA_HOME=" + h + "/.local/share " KORBI_CLI_PATH;
            for (const QString& a : arguments) line += " '" + a.toStdString() + "'";
            ASSERT_TRUE(shell.Type(line));
            ASSERT_TRUE(shell.WaitFor(Text(Msg::PressToWrite).toUtf8())) << shell.shown.data();
            shell.Close();
            // korbi-cli is the shell's child: its line in the journal says it is through.
            for (int n = 0; n < 1000 && JournalLines(home.path()).size() <= i; ++n)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            CliProcess cli(home.path(), arguments);
            ASSERT_TRUE(cli.WaitForError(Text(Msg::PressToWrite)));
            cli.Signal(first);
            // A second signal, once the first was taken, comes while the list is emptied.
            if (second) {
                ASSERT_TRUE(cli.WaitUntilTaken(first));
            }
            if (second) cli.Signal(second);
            const CliRun run = cli.Finish();
            EXPECT_EQ(run.status, 130) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(Text(Msg::WriteAborted)));
        }
        const std::vector<std::string> logged = LoggedCommands(logPath);
        ASSERT_GE(logged.size(), 2u);
        EXPECT_EQ(logged.back(), "n");
        EXPECT_NE(std::find(logged.begin(), logged.end(), "i4C2D"), logged.end());
        const QList<QStringList> lines = JournalLines(home.path());
        ASSERT_EQ(lines.size(), i + 1);
        EXPECT_EQ(lines[i][ColOutcome], "abgebrochen");
        EXPECT_EQ(lines[i][ColCodeBefore], "4C2D");
    }
}

// What korbi-cli says is what happened: output that never arrived is a failure with its cause
// (a reader that stopped reading hears nothing), a line held by another program is named as
// busy, each new attempt of an identification after a failed job says why, a forbidden new
// code is told once.
TEST_F(CliTest, MessagesSayWhatHappened) {
    int closedPipe[2];
    ASSERT_EQ(pipe2(closedPipe, O_CLOEXEC), 0);
    close(closedPipe[0]);
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    for (const auto& [out, status, error] :
         {std::tuple{full, 2, FileErrorCause(ENOSPC)}, std::tuple{closedPipe[1], 0, QString()}}) {
        const CliRun run = CliProcess(home.path(), {"show", TemplateFile()}, out).Finish();
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.err.isEmpty(), error.isEmpty()) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(error));
        close(out);
    }

    LpxSimProcess lpx(logPath, {"--press-after=50", "--device=4C2D:21", "--fault=job-fails"});
    ASSERT_FALSE(lpx.path.empty());
    const QString port = "--port=" + QString::fromStdString(lpx.path);
    const int holder = open(lpx.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const CliRun busy = Run({"info", port});
    EXPECT_EQ(busy.status, 3);
    EXPECT_TRUE(busy.err.contains("anderen Programm")) << busy.err.toStdString();
    close(holder);

    CliProcess read(home.path(), {"read", port});
    ASSERT_TRUE(read.WaitForError(Text(Msg::IdentifyRetryFailed)));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    read.Signal(SIGINT);
    const CliRun retried = read.Finish();
    EXPECT_EQ(retried.status, 130);
    EXPECT_GE(retried.err.count(Text(Msg::IdentifyRetryFailed)), 2) << retried.err.toStdString();
    EXPECT_TRUE(retried.err.contains(Text(Msg::IdentifyAborted)));

    const CliRun forbidden = Run({"write", TemplateFile(), "--new-code=0000", "--simulate"});
    EXPECT_EQ(forbidden.status, 1);
    EXPECT_EQ(forbidden.err.count(Text(Msg::ForbiddenCode)), 1) << forbidden.err.toStdString();
}

// write --verify reads the device back after the write's press and compares what was sent: a
// device that keeps every byte is "geprüft", one that turns a bit over fails with the setting
// named, exit 1, and the journal records the outcome and the SHA-256 of what came back.
TEST_F(CliTest, VerifyAfterWriteReadsTheDeviceBack) {
    const struct {
        const char* fault;
        int status;
        const char* says;
        const char* outcome;
    } rows[] = {
        {nullptr, 0, "K-ORBI Konfiguration geschrieben und geprüft", "geprüft"},
        {"--fault=changes-byte:0730", 1, "Zone 8: geschrieben leer, gelesen angekreuzt",
         "Prüfung fehlgeschlagen"},
    };
    for (const auto& row : rows) {
        QTemporaryDir folder;
        std::vector<std::string> simArgs{"--press-after=50", "--device=4C2D:21"};
        if (row.fault) simArgs.push_back(row.fault);
        const std::string log = (folder.path() + "/lpx-sim.log").toStdString();
        LpxSimProcess lpx(log, simArgs);
        ASSERT_FALSE(lpx.path.empty());
        const CliRun run = RunCli(folder.path(), {"write", TemplateFile(), "--verify",
                                                  "--port=" + QString::fromStdString(lpx.path)});
        EXPECT_EQ(run.status, row.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(Text(Msg::PressToVerify)));
        EXPECT_TRUE(run.err.contains(row.says)) << run.err.toStdString();
        // After the write's own sequence the read plan of its generation, for the same code.
        const std::vector<std::string> logged = LoggedCommands(log);
        const std::vector<std::string> tail = {"m",     "m0622", "m0828", "m0830", "m0840",
                                               "m0848", "m0738", "m0850", "m0858", "i4C2D"};
        const auto write = std::find_if(logged.begin(), logged.end(), [](const std::string& c) {
            return c.rfind("n0858", 0) == 0;
        });
        ASSERT_NE(write, logged.end());
        const auto start = std::find(write, logged.end(), "m");
        ASSERT_GE(logged.end() - start, long(tail.size()));
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), start));
        EXPECT_EQ(logged.back(), "m");
        const QList<QStringList> lines = JournalLines(folder.path());
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0][ColOutcome], row.outcome);
        EXPECT_EQ(lines[0][ColVerifySha256].size(), 64);
    }
    // A check that never happened is no success: Ctrl+C during its wait (no device 9 answers).
    LpxSimProcess lpx(logPath, {"--press-after=50", "--press-order=0,0,9", "--device=4C2D:21"});
    ASSERT_FALSE(lpx.path.empty());
    CliProcess cli(home.path(), {"write", TemplateFile(), "--verify",
                                 "--port=" + QString::fromStdString(lpx.path)});
    ASSERT_TRUE(cli.WaitForError(Text(Msg::PressToVerify)));
    cli.Signal(SIGINT);
    const CliRun run = cli.Finish();
    EXPECT_EQ(run.status, 130) << run.err.toStdString();
    EXPECT_EQ(JournalLines(home.path()).value(0).value(ColOutcome), "nicht geprüft");
}

// The support trace: created for the user alone, a line where it begins and where each job
// begins, then every frame with its time, direction, hex and ASCII; a link in its place is not
// followed.
TEST_F(CliTest, TraceRecordsEveryFrame) {
    LpxSimProcess lpx(logPath, {"--device=4C2D:21"});
    ASSERT_FALSE(lpx.path.empty());
    const QString port = "--port=" + QString::fromStdString(lpx.path);
    const CliRun run = Run({"info", port, "--trace=" + Path("trace.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile trace(Path("trace.txt"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    struct stat st {};
    ASSERT_EQ(stat(Path("trace.txt").toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QStringList lines = QString::fromUtf8(trace.readAll()).split('\n');
    ASSERT_GE(lines.size(), 3);
    const QRegularExpression frame(R"(^ *\d+ (->|<-) )");
    EXPECT_TRUE(lines[0].contains("Mitschnitt begonnen"));
    EXPECT_TRUE(lines[1].contains(frame));
    EXPECT_TRUE(lines[1].endsWith("-> 02 76 37 36 03  |.v76.|")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QRegularExpression(R"(<- 02 31 35 2D 31 .*\|\.15-1 LPX)")))
        << lines[2].toStdString();

    if (!RunningAsSuperuser()) GTEST_SKIP() << "only root can give a link to another user";
    const QByteArray link = QFile::encodeName(Path("link.txt"));
    ASSERT_TRUE(QFile::link(Path("secret"), Path("link.txt")));
    ASSERT_EQ(lchown(link.constData(), 65534, 65534), 0);
    WriteBytes(Path("secret"), "keep");
    EXPECT_EQ(Run({"info", port, "--trace=" + Path("link.txt")}).status, 2);
    EXPECT_EQ(ReadBytes(Path("secret")), QByteArray("keep"));
}

// Files that are not what they seem, each named with its true cause: a name that is no UTF-8 is
// the file it names; a trace cut off by a file-size limit is said, and the run that asked for it
// does not end as done; another user's trace file, a pipe in the place of a trace or of
// restore's file, and a code list far too long to be one are refused.
TEST_F(CliTest, FilesAreTakenForWhatTheyAre) {
    const QString byteName = FileNameFromBytes(QFile::encodeName(home.path()) + "/B\xFCro.Korbi");
    ASSERT_EQ(rename(QFile::encodeName(TemplateFile()), FileNameBytes(byteName)), 0);
    const QString cut = Path("cut.txt"), theirs = Path("theirs.txt"), list = Path("big.txt");
    constexpr rlim_t kLimit = 1 << 20;
    WriteBytes(cut, QByteArray(kLimit - 100, 'x'));
    WriteBytes(list, QByteArray(kLimit + 1, '\n'));
    WriteBytes(theirs, "their lines\n");
    const bool foreign = chown(QFile::encodeName(theirs), 65534, 65534) == 0;
    chmod(QFile::encodeName(theirs), 0666);
    for (const char* name : {"pipe", "target.Korbi"}) mkfifo(QFile::encodeName(Path(name)), 0600);
    const QString pipe = FileErrorCause(kSpecialFile);
    const struct {
        QStringList arguments;
        rlim_t sizeLimit;  // 0: as it is
        int status;
        QString says;
    } rows[] = {
        {{"show", byteName}, 0, 0, ""},
        {{"info", "--simulate", "--trace=" + cut}, kLimit, 2, "Mitschnitt " + cut + " ist unvoll"},
        {{"info", "--simulate", "--trace=" + Path("pipe")}, 0, 2, pipe},
        {{"info", "--simulate", "--trace=" + theirs},
         0,
         foreign ? 2 : 0,
         foreign ? FileErrorCause(kForeignFile) : ""},
        {{"write", TemplateFile(), "--repeat", "--new-codes=" + list}, 0, 2, list + " ist mit"},
        {{"restore", "1234", "-o", Path("target.Korbi")}, 0, 2, pipe},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const rlimit limit{row.sizeLimit ? row.sizeLimit : old.rlim_cur, old.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        CliProcess cli(home.path(), row.arguments);  // takes the limit with it
        setrlimit(RLIMIT_FSIZE, &old);
        const CliRun run = cli.Finish();
        EXPECT_EQ(run.status, row.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(row.says) && !run.err.contains("ENXIO"))
            << run.err.toStdString();
    }
    EXPECT_EQ(ReadBytes(theirs), QByteArray("their lines\n"));
    unlink(FileNameBytes(byteName).constData());  // a name the temporary folder cannot spell
}

// write --repeat as a series: codes from a list, a code the journal already shows on a device
// skipped, the list used up ends the series with exit 0; a check that fails for every device
// ends it after the second device in a row (it must not ask for presses forever).
TEST_F(CliTest, SeriesHandsOutCodesAndStopsOnAFailureNoDeviceChanges) {
    const struct {
        QStringList settings;  // set on the file first
        QStringList options;
        int status;
        QStringList says;
        QStringList codesAfter;  // of the journal's write lines
        const char* presses;     // a failed check takes one press, a write two
    } rows[] = {
        {{},
         {"--repeat", "--new-codes=1001-1003"},
         0,
         {"Funkkennung 1002 übersprungen", "Gerät 1: 4C2D → 1001 geschrieben",
          "Gerät 2: 5D3E → 1003 geschrieben", Text(Msg::SeriesCodesUsedUp),
          "Geschrieben: 2, fehlgeschlagen: 0, abgebrochen: 0"},
         {"1001", "1003"},
         "--press-order=0,0,1,1,2,2"},
        // A list shorter than the count is said before the first device, as the window says it.
        {{},
         {"--repeat=3", "--new-codes=1003-1004"},
         0,
         {FillText(Msg::SeriesListShorterThanCount, {"2", "3"}) + "\n\nGerät 1 von 3",
          Text(Msg::SeriesCodesUsedUp), "Geschrieben: 2, fehlgeschlagen: 0, abgebrochen: 0"},
         {"1003", "1004"},
         "--press-order=0,0,1,1"},
        {{"edtButtonActivationDelay=2.5", "edtLongDoubleTriplePressTime=2.5"},
         {"--repeat=3"},
         1,
         {"Gerät 1 von 3", "Gerät 2: 5D3E fehlgeschlagen", Text(Msg::SeriesSameFailureTwice),
          "Geschrieben: 0, fehlgeschlagen: 2, abgebrochen: 0"},
         {"4C2D", "5D3E"},
         "--press-order=0,1,2"},
    };
    for (const auto& row : rows) {
        QTemporaryDir folder;
        const QString dataFolder = folder.path() + "/.local/share/TALO/K-ORBI Programmer (DE)/";
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        JournalEntry earlier;
        earlier.codeBefore = earlier.codeAfter = "1002";
        QString warning;
        ASSERT_TRUE(AppendJournal({JournalPath(dataFolder), {}}, earlier, &warning));
        const QString file = TemplateFile();
        if (!row.settings.isEmpty()) {
            ASSERT_EQ(RunCli(folder.path(), QStringList{"set", file} + row.settings).status, 0);
        }
        const std::string log = (folder.path() + "/lpx-sim.log").toStdString();
        LpxSimProcess lpx(log, {"--press-after=50", row.presses, "--device=4C2D:21",
                                "--device=5D3E:21", "--device=6E4F:21"});
        ASSERT_FALSE(lpx.path.empty());
        const CliRun run = RunCli(
            folder.path(),
            QStringList{"write", file, "--port=" + QString::fromStdString(lpx.path)} + row.options);
        EXPECT_EQ(run.status, row.status) << run.err.toStdString();
        for (const QString& line : row.says)
            EXPECT_TRUE(run.err.contains(line)) << line.toStdString() << "\n"
                                                << run.err.toStdString();
        // No question per device: the list was the confirmation.
        EXPECT_FALSE(run.err.contains("Möchten Sie"));
        const QList<QStringList> lines = JournalLines(folder.path());
        QStringList codes;
        for (int i = 1; i < lines.size(); ++i) codes << lines[i][ColCodeAfter];
        EXPECT_EQ(codes, row.codesAfter);
    }
}

// read -o refuses a target that could not keep the read before anybody presses a button, and
// never replaces a file: one that appears during the read sends the read beside it, and a save
// that fails at the end leaves a journal line that says so.
TEST_F(CliTest, ReadOutputNeverLosesAReadNorReplacesAFile) {
    enum During { Nothing, NameTaken, FolderRemoved };
    WriteBytes(Path("da.Korbi"), Counting(256, 1));
    ASSERT_TRUE(QDir(home.path()).mkpath("ordner/weg"));
    const QByteArray foreignLink = QFile::encodeName(Path("fremd"));
    ASSERT_EQ(symlink("ordner", foreignLink.constData()), 0);
    const struct {
        QString output;
        During during;
        int status;
        const char* journal;  // the outcome of the read's line; none when refused before
    } rows[] = {
        {"da", Nothing, 2, nullptr},  // an existing file
        {"fehlt/neu", Nothing, 2, nullptr},
        {"da.Korbi/neu", Nothing, 2, nullptr},
        {QString(300, 'x'), Nothing, 2, nullptr},
        {"ordner/weg/neu", FolderRemoved, 2, "Fehler 10812"},
        {"ordner/neu", NameTaken, 0, "ok"},
        {"fremd/neu", Nothing, 2, nullptr},  // another user's link on the way: root only
    };
    LpxSimProcess lpx(logPath, {"--device=4C2D:21"});
    ASSERT_FALSE(lpx.path.empty());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.output.toStdString());
        if (row.output.startsWith("fremd")) {
            if (!RunningAsSuperuser()) GTEST_SKIP() << "only root can give a link to another user";
            ASSERT_EQ(lchown(foreignLink.constData(), 65534, 65534), 0);
        }
        const size_t sent = LoggedCommands(logPath).size();
        const int journalled = JournalLines(home.path()).size();
        CliProcess cli(home.path(), {"read", "--port=" + QString::fromStdString(lpx.path), "-o",
                                     Path(row.output)});
        if (row.journal) {
            ASSERT_TRUE(cli.WaitForError(Text(Msg::PressToIdentify)));
            lpx.Press();
            ASSERT_TRUE(cli.WaitForError(Text(Msg::PressToRead)));
            if (row.during == NameTaken) WriteBytes(Path("ordner/neu.Korbi"), Counting(256, 7));
            if (row.during == FolderRemoved) {
                ASSERT_TRUE(QDir(Path("ordner")).rmdir("weg"));
            }
            lpx.Press();
        }
        const CliRun run = cli.Finish();
        EXPECT_EQ(run.status, row.status) << run.err.toStdString();
        if (!row.journal) {
            EXPECT_FALSE(run.err.isEmpty());
            EXPECT_EQ(LoggedCommands(logPath).size(), sent);  // nothing reached the LPX
            continue;
        }
        const QList<QStringList> lines = JournalLines(home.path());
        ASSERT_EQ(lines.size(), journalled + 1);
        EXPECT_EQ(lines.last()[ColOutcome], row.journal);
        if (row.during == NameTaken) {
            EXPECT_EQ(ReadBytes(Path("ordner/neu.Korbi")), Counting(256, 7));
            EXPECT_EQ(ReadBytes(Path("ordner/neu (2).Korbi")).size(), 256);
            EXPECT_TRUE(run.err.contains(Path("ordner/neu (2).Korbi"))) << run.err.toStdString();
            EXPECT_EQ(lines.last()[ColFileName], Path("ordner/neu (2).Korbi"));
            EXPECT_EQ(QDir(Path("ordner"))
                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      (QStringList{"neu (2).Korbi", "neu.Korbi"}));
        }
    }
}
