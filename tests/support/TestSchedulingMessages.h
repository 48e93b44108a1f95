#pragma once

#include "model/project/PLSchedulingMessagesPresenter.h"

#include <QList>
#include <QString>

/// A scheduling-messages sheet for model tests: it records what it was asked to show, answers every message
/// at once with the option set in `answer`, and installs itself as the process's presenter while it lives.
class TestSchedulingMessages : public PLSchedulingMessagesPresenter
{
public:
    TestSchedulingMessages() { PLSchedulingMessagesPresenter::setShared(this); }
    ~TestSchedulingMessages() override { PLSchedulingMessagesPresenter::setShared(nullptr); }

    void showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
        std::function<void(int64_t selectedOption)> completion) override
    {
        messages.append({ kind, message, task });
        if (completion)
            completion(answer);
    }
    void showGeneralError(const QString& title, const QString& message, std::function<void()> completion) override
    {
        errors.append({ title, message });
        if (completion)
            completion();
    }
    void beep() override { ++beeps; }

    struct Message
    {
        PLSchedulingMessageKind kind;
        QString text;
        PLTask* task;
    };
    struct Error
    {
        QString title;
        QString message;
    };
    QList<Message> messages;
    QList<Error> errors;
    int beeps = 0;
    int64_t answer = 0;
};
