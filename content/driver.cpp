/*
 * Carries one content through parsing and running, in passes that can stop and resume. draw lends
 * the caller's setup to the machine and calls advance, which begins a run if none is under way,
 * then parses when the list has nothing left to run and runs what is there. The parser fills
 * list_, and position_ marks how far the run has come; both outlast a pass. Afterwards draw
 * settles the outcome: the run is finished, abandoned, rewound or left for the next pass.
 */
#include "content/driver.h"

#include <vern/support/strings.h>

#include "content/parser/parser.h"
#include "document/page.h"
#include "objects/access.h"
#include "support/files/errors.h"
#include "support/memory/callbacks.h"

namespace vern::content {
namespace {

using namespace objects;

constexpr RunFlags kMeasuring = kRunBounds | kRunDrawnArea;

// The plain null object also for a reference to nothing, so that it can be told without asking the object store.
OvoObj defaultSpace(const PDContentResCache& resources, KSAtom name) {
    const OvoObj space = resources.find("ColorSpace"_atom, name);
    return isNull(space) ? kNull : space;
}

}  // namespace

Driver::Driver(PDDoc doc, OvoObj content, OvoObj resources) : machine(doc, content, resources) {}
Driver::~Driver() = default;

bool Driver::isComplete() const { return parser_ && parser_->isAtEnd() && list_.isWhole(); }
int32_t Driver::xobjectCount() const { return parser_ ? parser_->builder().xobjectCount() : 0; }

void Driver::reset() {
    require(!inPass_, ContentError::AlreadyRunning);
    machine.end();
    progress_ = Progress::Idle;
}

void Driver::draw(const Setup& setup) {
    require(!inPass_, ContentError::AlreadyRunning);
    machine.cancelled = machine.stopped = false;
    if (isFinished()) return;

    // Callbacks run inside the pass, and this flag makes a nested draw or reset raise. The scoped
    // values restore it and the machine's setup on each way out, exceptions included.
    const ScopedValue inPass(inPass_, true);
    const ScopedValue borrowed(machine.setup, setup);
    const RaiseIfBusyScope waiting(machine.file, false);
    machine.deadline = KSTicks() + uint32_t(setup.timeBudget);
    machine.fileIsProgressive = machine.file && (KSFileGetFlags(machine.file) & KSFileFlagsProgressive) != 0;

    try {
        advance();
    } catch (const Error& error) {
        // With stopWhenBusy set, a busy file is no failure: nothing is discarded, and the pass is
        // settled below like one that ran out of time.
        const bool mayGoOn = error.is(FileError::Busy) && setup.stopWhenBusy;
        if (!mayGoOn) {
            abandon();
            throw;
        }
    }
    if (setup.port && machine.backgroundPending) machine.erase();

    // Progress is tested before hasRunAll, which needs a parser: a busy file can interrupt begin
    // before there is one.
    if (machine.cancelled || machine.stopped) {
        abandon();
    } else if (progress_ == Progress::Begun && hasRunAll()) {
        finish();
    } else if (setup.timeBudget == 0) {
        // No later pass will take this run up, so the port is given back now. What was parsed is kept.
        machine.end();
        progress_ = Progress::Idle;
    }
}

void Driver::advance() {
    if (machine.setup.collectType3Codes) loadFonts();
    if (progress_ == Progress::Idle) begin();

    const RunFlags flags = runFlags();
    const bool lacksXObjects = machine.updateMode() == UpdateMode::OnlyXObjects && isComplete() && xobjectCount() == 0;
    // With nothing to do, the position jumps to the end so that draw can find the run finished. A
    // lack of XObjects counts only once the content is fully parsed, as the rest might still hold
    // some.
    if (flags == 0 || lacksXObjects) {
        machine.backgroundPending = false;
        position_ = list_.end();
        return;
    }

    const MemoryCallback<&Driver::PDContentMachinePurgeLists> purge(
        this, parser_->isAtEnd() ? MemoryPriority::MachineLastResort : MemoryPriority::MachineCaches);
    // The body comes before the tests, so a pass that gets here does some work even if its time is
    // already up.
    do {
        if (!machine.pending && !list_.seek(position_)) parseSome();
        const ScopedValue source(machine.source, parser_->source());
        machine.run(list_, position_, flags);
    } while (!machine.stopped && !machine.checkCancel() && !hasRunAll() && !machine.isOutOfTime());
}

void Driver::loadFonts() {
    const OvoObj resources = document::PageObjGetInheritedAttr(machine.resources.owner, "Resources"_atom);
    const OvoObj fonts = isDict(resources) ? OvoDictGet(resources, "Font"_atom) : kNull;
    if (!isDict(fonts)) return;
    for (const DictPair font : pairs(fonts)) PDContentFindFont(machine, font.key);
}

void Driver::begin() {
    // A run starts at the first element. If a purge has dropped the front, list and parser go
    // together and the content is parsed again. A whole list is reused, even one that is only
    // partly parsed.
    if (!list_.isWhole()) discardList();
    if (!parser_) {
        PDContentResCache& resources = machine.resources;
        resources.defaultGray = defaultSpace(resources, "DefaultGray"_atom);
        resources.defaultRGB = defaultSpace(resources, "DefaultRGB"_atom);
        const OvoObj contents =
            isStream(resources.owner) ? resources.owner : OvoDictGet(resources.owner, "Contents"_atom);
        parser_ = make<Parser>(machine, contents, list_);
    }
    position_ = {};
    machine.begin();
    progress_ = Progress::Begun;
}

RunFlags Driver::runFlags() const {
    const Setup& setup = machine.setup;
    RunFlags flags = setup.textCallback ? kRunTextCallback : setup.elementCallback ? kRunElementCallback : 0;
    if (setup.port) flags |= kRunDraw | kRunTextPositions | kMeasuring;
    if (setup.collectType3Codes) flags |= kRunType3Codes;
    // Until a full run has finished, measuring is added to each run. After that, a run with
    // callbacks alone goes without it.
    return measured_ ? flags : flags | kMeasuring;
}

void Driver::parseSome() {
    if (parser_->isAtEnd()) return;
    parser_->parseSome();
    // Reached once for each parser, on the call that hits the end, so the host gets one message
    // however many unknown operators there were. A single one passes silently.
    if (parser_->isAtEnd() && parser_->builder().unknownCount() > 1) machine.tell(ContentError::UnknownOperator);
}

bool Driver::hasRunAll() { return parser_->isAtEnd() && !machine.pending && !list_.seek(position_); }

void Driver::finish() {
    machine.end();
    progress_ = Progress::Finished;
    everFinished_ = true;
    // A run that leaves elements out does not measure them.
    measured_ |= machine.setup.updateMode == UpdateMode::Everything && machine.setup.xobjectLimit == -1;
}

void Driver::abandon() {
    machine.end();
    progress_ = Progress::Idle;
    if (!measured_) discardList();
}

void Driver::discardList() {
    parser_.reset();
    list_ = {};
    measured_ = false;
}

// What has been run can be given up, at the price of parsing it again for the next run.
bool Driver::PDContentMachinePurgeLists(int32_t) { return !machine.setup.keepWholeList && list_.dropBefore(position_); }

void runObject(OvoObj stream, OvoObj resources, const Setup& setup) {
    // The named holder outlasts the temporary Driver below, so the document stays held until the
    // machine is gone.
    const document::HeldDocument doc = document::hold(document::documentOf(stream));
    Driver(doc.get(), stream, resources).draw(setup);
}

}  // namespace vern::content
