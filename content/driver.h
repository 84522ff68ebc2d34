// Takes one content from its bytes to its marks: parses a little, runs what was parsed, and can stop and go on later.
#pragma once

#include "content/machine.h"

namespace vern::content {

class Parser;

class Driver {
public:
    // `content` is a page's dictionary or a stream. `resources`, unless null, is asked before its own Resources.
    Driver(PDDoc doc, OvoObj content, OvoObj resources);
    ~Driver();

    // One pass. It goes on where the last one stopped, and does nothing once the run is finished.
    // After an error, a cancel or a callback's stop, the next pass starts from the beginning.
    void draw(const Setup& setup);
    // Makes the next pass start from the beginning.
    void reset();

    bool isFinished() const { return progress_ == Progress::Finished; }
    bool wasEverFinished() const { return everFinished_; }
    // Whether `list` holds the whole content.
    bool isComplete() const;
    const DisplayList& list() const { return list_; }
    // The Do operators parsed so far.
    int32_t xobjectCount() const;

    Machine machine;

private:
    enum class Progress { Idle, Begun, Finished };

    void advance();
    void loadFonts();
    void begin();
    RunFlags runFlags() const;
    void parseSome();
    bool hasRunAll();
    void finish();
    void abandon();
    void discardList();
    bool PDContentMachinePurgeLists(int32_t amount);

    DisplayList list_;
    Owned<Parser> parser_;  // null until the content is opened
    DisplayList::Position position_;
    Progress progress_ = Progress::Idle;
    bool measured_ = false;  // whether every element has its bounds
    bool everFinished_ = false;
    bool inPass_ = false;
};

// One pass over a form or a glyph by itself, on a machine of its own. Raises BadArgument unless its document is open.
void runObject(OvoObj stream, OvoObj resources, const Setup& setup);

}  // namespace vern::content
