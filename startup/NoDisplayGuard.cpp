// SPDX-License-Identifier: MIT
#include "NoDisplayGuard.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Qt's message handler is a plain function; one guard watches at a time.
TNoDisplayGuard* watching_guard = nullptr;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string NoDisplayReason() {
    const std::string platform = Variable("QT_QPA_PLATFORM");
    const std::string x11 = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    // The platforms that show windows on a display; any other that fails is the reason itself.
    const bool display_platform =
        platform.empty() || platform.starts_with("xcb") || platform.starts_with("wayland");
    if (!display_platform) return "Qt's window platform \"" + platform + "\" cannot start";
    if (x11.empty() && wayland.empty())
        return "there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY "
               "is set)";
    std::string named;
    if (!x11.empty()) named = "DISPLAY=" + x11;
    if (!wayland.empty()) named += (named.empty() ? "" : ", ") + ("WAYLAND_DISPLAY=" + wayland);
    return "the display cannot be opened (" + named + ")";
}

TNoDisplayGuard::TNoDisplayGuard(std::string program, std::string hint)
    : program_(std::move(program)), hint_(std::move(hint)) {
    watching_guard = this;
    watching_ = true;
    previous_ = qInstallMessageHandler(&TNoDisplayGuard::Handle);
}

TNoDisplayGuard::~TNoDisplayGuard() { PlatformStarted(); }

void TNoDisplayGuard::PlatformStarted() {
    if (!watching_) return;
    watching_ = false;
    qInstallMessageHandler(previous_);
    watching_guard = nullptr;
    const QMessageLogContext no_context;
    for (const auto& [type, text] : held_) {
        if (previous_ != nullptr) {
            previous_(type, no_context, text);
        } else {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    }
    held_.clear();
}

void TNoDisplayGuard::Handle(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    TNoDisplayGuard* const guard = watching_guard;
    if (guard == nullptr) return;
    if (type == QtFatalMsg) {
        // The only fatal message while a Qt application is constructed is the platform's; Qt
        // would abort right after this handler returns.
        std::string line = guard->program_ + ": " + NoDisplayReason();
        if (!guard->hint_.empty()) line += "; " + guard->hint_;
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Held with their category, as Qt's default handler would print them.
    QString text = message;
    if (context.category != nullptr && std::strcmp(context.category, "default") != 0)
        text = QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
    guard->held_.emplace_back(type, text);
}
