// SPDX-License-Identifier: MIT
// Watches the start of a QApplication or QGuiApplication. Where Qt finds no display (none set,
// one that cannot be reached, a platform plugin that will not load), it prints a screenful
// of plugin warnings and aborts; under this guard the program says so in one line on stderr
// and exits with status 1 instead. Qt itself decides whether its platform can start, so every
// way of having a display (X11, Wayland, QT_QPA_PLATFORM) is judged as Qt judges it.
//
//     TNoDisplayGuard guard("Vexaron", "");
//     QApplication application(argc, argv);
//     guard.PlatformStarted();
#pragma once

#include <QtGlobal>
#include <string>
#include <utility>
#include <vector>

class TNoDisplayGuard {
  public:
    // `program` begins the line; `hint`, when not empty, ends it (what works without one).
    TNoDisplayGuard(std::string program, std::string hint);
    ~TNoDisplayGuard();
    TNoDisplayGuard(const TNoDisplayGuard&) = delete;
    TNoDisplayGuard& operator=(const TNoDisplayGuard&) = delete;

    // The application is constructed: stops watching and passes on what Qt said meanwhile.
    void PlatformStarted();

  private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    std::string program_;
    std::string hint_;
    QtMessageHandler previous_ = nullptr;
    bool watching_ = false;
    std::vector<std::pair<QtMsgType, QString>> held_;  // messages while the platform starts
};

// Why no window can be shown, from the environment Qt read: for the one line above.
std::string NoDisplayReason();
