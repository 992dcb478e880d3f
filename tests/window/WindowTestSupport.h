// SPDX-License-Identifier: MIT
// What the window tests share: a stand-in for the dialogs that answers from a script, and a
// few ways of reaching into a shown window.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "QtUserDialogs.h"

// Answers file dialogs from `fileAnswers` (kCancel, or running out of answers, cancels) and
// records what the window asked for, without showing anything.
class TFakeUserDialogs final : public TUserDialogs {
  public:
    static inline const QString kCancel;  // the null string
    std::deque<QString> fileAnswers;
    std::vector<TFileDialogRequest> fileRequests;
    std::vector<TMessageBoxRequest> messages;
    bool waitCursorOverMessage = false;

    std::optional<QString> ExecuteFileDialog(QWidget* /*owner*/,
                                             const TFileDialogRequest& request) override {
        fileRequests.push_back(request);
        if (fileAnswers.empty()) return std::nullopt;
        const QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }

    void ShowMessageBox(QWidget* /*owner*/, const TMessageBoxRequest& request) override {
        messages.push_back(request);
        if (QApplication::overrideCursor() != nullptr) waitCursorOverMessage = true;
    }
};

// The window's component called `name`; a missing one ends the test run with its name.
template <typename Component>
Component* Find(const QWidget& window, const char* name) {
    auto* component = window.findChild<Component*>(QLatin1String(name));
    if (component == nullptr) qFatal("The window has no component %s of the expected kind", name);
    return component;
}

inline bool ShowAndActivate(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Calls `answer` with the modal window as soon as one is open. Meant to be armed just before
// the action that opens it, whose nested event loop then runs the answer.
inline void WhenModalShows(std::function<void(QWidget&)> answer, int attemptsLeft = 500) {
    QTimer::singleShot(10, [answer = std::move(answer), attemptsLeft]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            answer(*modal);
        } else if (attemptsLeft > 0) {
            WhenModalShows(std::move(answer), attemptsLeft - 1);
        }
    });
}

inline QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<cannot be read>";
    return file.readAll();
}

inline bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
