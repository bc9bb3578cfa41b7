#pragma once
// What the window reaches outside itself, given to the Form in one struct: the
// desktop passes its Qt versions, the runner and the tests record instead.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace vindral {

// The answer to a question whether to save what would otherwise be lost.
enum class Answer { Save, Discard, Cancel };

// A file chosen to save into, and which of the offered kinds (0 = first).
struct FileChoice {
    QString path;
    int filter = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box with an OK button; returns when answered.
    virtual void message(const QString& title, const QString& text) = 0;
    // A modal question with the buttons "Сохранить", "Не сохранять" and
    // "Отмена". Dialogs that cannot ask answer Cancel, so that nothing is lost.
    virtual Answer question(const QString& title, const QString& text)
    {
        (void)title;
        (void)text;
        return Answer::Cancel;
    }
    // A modal yes-or-no question before an edit ("Да" / "Нет"); true for yes.
    // Dialogs that cannot ask answer no, so that nothing is lost.
    virtual bool confirm(const QString& title, const QString& text)
    {
        (void)title;
        (void)text;
        return false;
    }
    // A modal chooser of a file to save into, offering the kinds of `filters`
    // ("Текст (*.txt)"); nothing when cancelled (as dialogs that cannot ask do).
    virtual std::optional<FileChoice>
    chooseSaveFile(const QString& title, const QString& suggestedName, const QStringList& filters)
    {
        (void)title;
        (void)suggestedName;
        (void)filters;
        return std::nullopt;
    }
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address in the default browser; failures are silent.
    virtual void open(const QString& address) = 0;
};

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Hands a finished report file to the word processor; false when it could
    // not be opened.
    virtual bool openDocument(const QString& file) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// Choices remembered between runs of the program (the norm check's). The
// desktop keeps them in the user's settings; the runner and the tests in memory.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // An invalid QVariant when nothing is stored under the key.
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
};

class MemorySettings : public SettingsStore {
public:
    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& value) override { values[key] = value; }
    void remove(const QString& key) override { values.remove(key); }
    QHash<QString, QVariant> values;
};

struct Environment {
    Dialogs& dialogs;
    Shell& shell;
    DocumentOpener& documents;
    Clock& clock;
    // Where reports are written; "" = a new folder under the system's temporary folder.
    QString reportDir;
    // Where remembered choices live; nullptr: in the window's memory only,
    // starting from the defaults.
    SettingsStore* settings = nullptr;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
    QDateTime now() const override { return time_; }

private:
    QDateTime time_;
};

// Message boxes answered with OK at once, web addresses and report files
// recorded instead of opened; questions and file choosers recorded and
// answered as set beforehand.
class Recorder : public Dialogs, public Shell, public DocumentOpener {
public:
    struct Message {
        QString title, text;
    };
    struct FileRequest {
        QString title, suggestedName;
        QStringList filters;
    };
    void message(const QString& title, const QString& text) override
    {
        messages.push_back({title, text});
    }
    Answer question(const QString& title, const QString& text) override
    {
        questions.push_back({title, text});
        return answer;
    }
    bool confirm(const QString& title, const QString& text) override
    {
        confirmations.push_back({title, text});
        return confirmAnswer;
    }
    std::optional<FileChoice> chooseSaveFile(const QString& title, const QString& suggestedName,
                                             const QStringList& filters) override
    {
        fileRequests.push_back({title, suggestedName, filters});
        return fileChoice;
    }
    void open(const QString& address) override { opened.push_back(address); }
    bool openDocument(const QString& file) override
    {
        documents.push_back(file);
        return documentsOpen;
    }
    std::vector<Message> messages;
    std::vector<QString> opened;    // web addresses
    std::vector<QString> documents; // report files handed to the word processor
    bool documentsOpen = true;      // what handing a report file over answers
    std::vector<Message> questions;
    Answer answer = Answer::Cancel; // what every question is answered
    std::vector<Message> confirmations;
    bool confirmAnswer = true; // what every yes-or-no question is answered
    std::vector<FileRequest> fileRequests;
    std::optional<FileChoice> fileChoice; // what the chooser answers; nothing = cancelled
};

// The folder the program reads its catalog (A/b) and pictures (jpg/) from: the
// folder of the executable's real file, so that a program started through a
// link (an installed <prefix>/bin/vindral) finds the data beside its target.
QString programDirOf(const QString& executablePath);

} // namespace vindral
