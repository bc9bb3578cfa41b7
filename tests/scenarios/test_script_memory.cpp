// A long script runs in bounded memory: the state is printed as it is made,
// the script read a line at a time, and what cannot fit is a message. The
// state printed a piece at a time is the same JSON, safe for a terminal.
#include "cli/runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

const QString kDemo = QStringLiteral(VINDRAL_SOURCE_DIR "/data");

// One device's session: every scheme twice and the acoustics; each run
// journals a row.
const char* const kSession = "choose Cmb_TipVR \"Решетки\"\n"
                             "choose Cmb_VidVR \"РВС\"\n"
                             "choose Cmb_Tprzmr \"150х100\"\n"
                             "type TxtBx_Ish_L 800\n"
                             "type TxtBx_L_BS 800\n"
                             "type TxtBx_Ish_a 6\n"
                             "click Opt_ShA\n"
                             "click Cmd_Start\n"
                             "click Chk_Iztrm\n"
                             "click Cmd_Start\n"
                             "click Chk_Iztrm\n"
                             "click Opt_ShB\n"
                             "click Cmd_Start\n"
                             "click Opt_ShV\n"
                             "click Cmd_Start\n"
                             "click Cmd_StartAkust\n";

QByteArray longScript(int sessions)
{
    QByteArray s;
    for (int i = 0; i < sessions; ++i)
        s += kSession;
    return s;
}

// Counts what is printed, keeping none of it.
class CountingSink : public vindral::cli::ScriptSink {
public:
    void out(const QString& line) override { bytes += line.toUtf8().size(); }
    void err(const QString& line) override { errors += line.toStdString() + "\n"; }
    void outPiece(QByteArrayView utf8) override { bytes += utf8.size(); }
    void outEnd() override { ++states; }
    qint64 bytes = 0;
    int states = 0;
    std::string errors;
};

rlim_t addressSpace()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) << 10;
    return 0;
}

// Runs the script in a child process under an address-space limit of
// `room` bytes above what the process holds; how it ended.
std::string runLimited(const QByteArray& script, rlim_t room, qint64 minOutput)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        QTemporaryDir reports;
        CountingSink sink;
        const rlim_t limit = addressSpace() + room;
        const rlimit l{limit, limit};
        if (setrlimit(RLIMIT_AS, &l) != 0)
            _exit(10);
        const int status = vindral::cli::runScript(kDemo, reports.path(), script, sink);
        std::fputs(sink.errors.c_str(), stderr);
        std::fflush(nullptr);
        if (status == 2 && sink.errors.find("not enough memory") != std::string::npos)
            _exit(20); // refused with the message
        _exit(status == 0 && sink.states == 1 && sink.bytes >= minOutput ? 0 : 11);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return "no child process";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

TEST(ScriptMemory, ALongScriptPrintsItsStateWithinLittleMoreThanItsSize)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
    // About 6,000 journal rows and 10 MB of state; the whole state built in
    // memory before it is printed takes several times that.
    const QByteArray script = longScript(6000);
    EXPECT_EQ(runLimited(script, rlim_t(48) << 20, 8 << 20), "exit status 0");
}

TEST(ScriptMemory, WhatCannotFitEndsTheRunWithAMessage)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
    EXPECT_EQ(runLimited(longScript(6000), rlim_t(4) << 20, 0), "exit status 20");
}

TEST(PrintedState, ShowsNoTerminalControlsAndStaysTheSameJson)
{
    // DEL and a C1 control typed into a box: JSON leaves them raw; the
    // printed state escapes them.
    const QString typed = QString("a") + QChar(0x7F) + "b" + QChar(0x9B) + "2J";
    QTemporaryDir reports;
    class Lines : public vindral::cli::ScriptSink {
    public:
        void out(const QString& line) override { outs << line; }
        void err(const QString&) override {}
        QStringList outs;
    } sink;
    const QByteArray script = "type TxtBx_Ish_L \"" + typed.toUtf8() + "\"\ndump\n";
    ASSERT_EQ(vindral::cli::runScript(kDemo, reports.path(), script, sink), 0);
    ASSERT_EQ(sink.outs.size(), 1);
    const QString& state = sink.outs[0];
    EXPECT_FALSE(state.contains(QChar(0x7F)) || state.contains(QChar(0x9B)));
    const QJsonObject json = QJsonDocument::fromJson(state.toUtf8()).object();
    EXPECT_EQ(json["controls"].toObject()["TxtBx_Ish_L"].toObject()["text"].toString(), typed);
}
