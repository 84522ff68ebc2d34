// vern: stands in for a viewer, so that every part of the engine can be run by hand.
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <vern/platform.h>
#include <vern/support.h>

#include "host/command_line.h"
#include "host/library.h"
#include "host/plugins.h"
#include "host/terminal.h"

namespace vern::host {
namespace {

// The handler deletes the temporary files, then lets the signal end the process as it would have
// without a handler, so the parent still sees which signal it was. The default action must be
// restored before raising, or the handler would be entered again.
void removeTempFilesOnSignals() {
    for (const int number : {SIGHUP, SIGINT, SIGPIPE, SIGTERM}) {
        const auto before = std::signal(number, [](int received) {
            VernRemoveTempFiles();
            std::signal(received, SIG_DFL);
            std::raise(received);
        });
        // A signal that was ignored at the start, as SIGHUP is under nohup, stays ignored. The
        // former setting is known only once the handler has replaced it, hence the second call.
        if (before == SIG_IGN) std::signal(number, SIG_IGN);
    }
}

ExitStatus run(const Invocation& invocation) {
    // Declared before the document, so that it is destroyed after it, also when something throws.
    const Library library;
    startPlugIns(invocation.plugIns);
    Document document(invocation.file);
    KVDocDidOpenBROADCAST(KVWord(document.handle()), 0);
    const bool succeeded = document.process([&] { invocation.command->run(document); });
    KVDocWillCloseBROADCAST(KVWord(document.handle()));
    // Cleared so that an old error is not given as the reason. If an earlier write failed but this
    // flush succeeds, ferror still tells, and the message then carries no reason.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw outputNotWritten(errno);
    return succeeded ? kDone : kFailed;
}

}  // namespace
}  // namespace vern::host

int main(int argc, char** argv) {
    using namespace vern::host;
    const auto parsed = parseCommandLine(argc, argv);
    if (const auto* status = std::get_if<ExitStatus>(&parsed)) return *status;

    removeTempFilesOnSignals();
    const KSThrowingFrame frame;
    try {
        return run(std::get<Invocation>(parsed));
    } catch (const Failure& failure) {
        complain(failure.message);
    } catch (const UsageError& error) {
        complain(error.message);
        return kWrongUsage;
    } catch (const KSException& exception) {
        complain(sentenceFor(exception.code));
    } catch (const std::bad_alloc&) {
        complain(sentenceFor(kGeneralErrorNoMemory));
    }
    return kFailed;
}
