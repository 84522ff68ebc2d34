// Sends a font to a PostScript device: its file, and then what the device must make of that.
#include <algorithm>

#include <vern/errors.h>

#include "fontengine/download/programs.h"
#include "fontengine/handler/font_names.h"
#include "fontengine/handler/handler.h"
#include "support/function_ref.h"

namespace vern::fontengine {
namespace {

using fonts::DownloadResult;
using Client = T1HandlerClientProcs;

constexpr size_t kBufferSize = 2048;

// Puts a font's encrypted part in the form that a text channel can carry.
class HexLines {
public:
    // The count of bytes runs on between calls, so a line ends after every 32nd byte of the whole
    // part, wherever the pieces were cut. Input is tested for hex only while nothing has been
    // coded, so a later piece of binary data that happens to look like digits is still coded.
    String encode(Bytes bytes) {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        constexpr size_t kBytesPerLine = 32, kTellingBytes = 4;
        // A document may hold the part in this form already. The format sees to it that binary data never begins so.
        if (count_ == 0 && bytes.size() >= kTellingBytes)
            isHexAlready_ |= std::all_of(bytes.begin(), bytes.begin() + kTellingBytes, isHexDigit);
        // Nothing is counted on this path, so later pieces are tested too, but the flag stays set
        // whatever they hold.
        if (isHexAlready_) return String(asText(bytes));

        String text;
        // The one extra character is for a line that earlier calls began: with 31 bytes counted, a
        // single byte here makes two digits and a break.
        text.reserve(2 * bytes.size() + bytes.size() / kBytesPerLine + 1);
        for (const uint8_t byte : bytes) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0xF];
            if (++count_ % kBytesPerLine == 0) text += '\n';
        }
        return text;
    }

private:
    static bool isHexDigit(uint8_t byte) { return hexValue(byte) >= 0; }

    size_t count_ = 0;
    bool isHexAlready_ = false;
};

// Raises the write error when the client takes no more.
class Download {
public:
    Download(fonts::FontHandle handle, void* context)
        : instance_(T1FontGetInstance(handle)), file_(*static_cast<T1FontHandle*>(handle)->file), context_(context) {}

    // Goes from the base font to the instance and then to its re-encoded copy. The order matters,
    // since the blending and re-encoding programs find their source font by name on the device.
    DownloadResult run(fonts::FontId id) {
        const String name = printerNameOf(instance_.name()), base = printerNameOf(baseName());
        const bool sent = sendIfNeeded(base, Client::DownloadKind::FontFile, [&] { T1DownloadFontFile(base); });
        // Taken now because the later queries hand the same flags to the client, which may change
        // them. Only a refusal of the base font counts for the result.
        const bool reportNotSent = !sent && (flags_ & Client::kReportNotSent);

        if (instance_.kind() != T1Instance::Kind::Plain) {
            sendIfNeeded(name, Client::DownloadKind::FontFile, [&] {
                send(instance_.substitution() ? substitutionProgram(name, base, instance_)
                                              : blendingProgram(name, base, instance_));
            });
        }
        if (instance_.isReencoded()) {
            char fullName[fonts::kFontNameSize] = "";
            fonts::FSFontGetName(id, fullName, sizeof fullName);
            const String copy = printerNameOf(fullName);
            sendIfNeeded(copy, Client::DownloadKind::ReencodedCopy,
                         [&] { send(reencodingProgram(copy, name, instance_.font(), instance_.codeMap())); });
        }
        return reportNotSent ? DownloadResult::NotSent : DownloadResult::Done;
    }

private:
    // Of the font that the file holds.
    std::string_view baseName() const {
        if (instance_.kind() == T1Instance::Kind::Substitution) return instance_.record().name;
        const std::string_view base = T1ParseInstanceName(instance_.name().c_str()).base;
        // A design whose name yields no base falls back to its full name.
        return instance_.kind() == T1Instance::Kind::Design && !base.empty() ? base : instance_.name();
    }

    // A failed write raises out of here before `wasDownloaded`, so the client hears only of fonts
    // that went out whole.
    bool sendIfNeeded(const String& name, Client::DownloadKind kind, FunctionRef<void()> sendFont) {
        if (!client_.needsDownload(name.c_str(), kind, context_, &flags_)) return false;
        sendFont();
        const LoadedFont& font = instance_.font();
        const bool wantsHostEncoding = client_.reencodeOnDownload && client_.getEncodingNames;
        // The program looks the font up and defines it again under the same name, so it has to
        // follow `sendFont`. A re-encoded copy has the instance's code map already and is left
        // alone.
        if (kind == Client::DownloadKind::FontFile && wantsHostEncoding && font.usesStandardEncoding())
            send(reencodingProgram(name, name, font, font.codeMap()));
        client_.wasDownloaded(name.c_str(), context_);
        return true;
    }

    void send(std::string_view text) const {
        if (!client_.writePS(asBytes(text), context_)) raise(kObjectErrorWriteFailed);
    }

    void T1DownloadFontFile(const String& name) const {
        const OwnedFile file = file_.open(KSFileModeRead);
        send("%%BeginFont: " + name + '\n');
        T1SegmentCursor cursor;
        HexLines hex;
        std::array<uint8_t, kBufferSize> buffer;
        while (const size_t count = file_.directory().readSegment(file.get(), buffer, cursor)) {
            const Bytes bytes(buffer.data(), count);
            const bool canGoAsItIs = cursor.kind == fonts::SegmentKind::Text || (flags_ & Client::kBinaryChannel);
            canGoAsItIs ? send(asText(bytes)) : send(hex.encode(bytes));
        }
        send("%%EndFont\n");

        // A program defines the name that it was made with, which for a subset is never the one it has here.
        const String& ownName = instance_.font().fontName();
        if (!ownName.empty() && ownName != name) send(renamingProgram(name, ownName));
    }

    const Client& client_ = engine().client;
    T1Instance& instance_;
    const FontFile& file_;
    void* const context_;
    // Passed to the client at each `needsDownload`, so the channel test in the middle of a send
    // goes by the latest answer.
    uint32_t flags_ = 0;
};

}  // namespace

// The handle is first looked up by itself, so that a bad one can be told from later trouble. After
// that a refused write gives WriteFailed, and any other error NoSource.
DownloadResult T1FontDownload(fonts::FontId id, void* context, fonts::FontHandle handle) {
    if (caught([&] { T1FontGetInstance(handle); })) return DownloadResult::UnknownFont;
    DownloadResult result{};
    const KSErrorCode error = caught([&] {
        const Client& client = engine().client;
        requireArgument(client.needsDownload && client.wasDownloaded && client.writePS);
        result = Download(handle, context).run(id);
    });
    if (error == 0) return result;
    return error == kObjectErrorWriteFailed ? DownloadResult::WriteFailed : DownloadResult::NoSource;
}

}  // namespace vern::fontengine
