// Runs the built command as a user would.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "tests/common/pdf_builder.h"
#include "tests/common/qpdf.h"
#include "tests/common/scratch_directory.h"
#include "tests/host/run_vern.h"

namespace vern::test {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;

// Hands documents that are built in memory, rewritten by qpdf or read from stored files to the
// built command, and checks its exit status, output and error text. withInfo makes the plain page,
// turned by 90 degrees, that many tests start from; qpdf turns it into compressed or encrypted
// variants. Status 0 stands for work done, even with warnings, 1 for a document, page or output
// that failed, and 2 for a refused command line. Tables of cases drive many of the tests. Two
// tests also go through std::system themselves, since one pastes a command into a shell and the
// other needs a terminal.
std::string withInfo(std::string_view entries) {
    PdfBuilder pdf =
        PdfBuilder::onePage("", "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>", "/Rotate 90");
    // The information dictionary is added while the argument is being built, so it is already
    // among the objects when finish writes them, and the trailer can refer to it.
    return pdf.finish("/Root 1 0 R /Info " + PdfBuilder::ref(pdf.add("<< " + std::string(entries) + " >>")));
}

TEST(Info, DescribesTheDocumentInSafeUtf8) {
    // The raw string leaves the backslashes to the PDF's own escapes: \351 is é, \200 a bullet and
    // \033 a dot accent in PDFDocEncoding. The escape code that would clear a terminal thus comes
    // out as harmless visible text, and the \r as a space. The date has no time, so midnight is
    // shown.
    const Outcome run = runVern("info --fonts", withInfo(R"(/Title (Caf\351 \200\033[2J\r) /ModDate (D:19960307))"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "Title:        Café •˙[2J \n"
              "Modified:     1996-03-07 00:00:00\n"
              "PDF version:  1.2\n"
              "Pages:        1\n"
              "First page:   792 x 612 points, rotated by 90 degrees\n"
              "Encrypted:    no\n"
              "Fonts:\n"
              "  Courier (Type1)\n");
    EXPECT_EQ(run.err, "");
}

// The library draws nothing from such a page, and info tells so at once, without drawing.
TEST(Info, WarnsOfPagesInFlateWithTheCure) {
    const char* cure =
        "warning: the document uses Flate compression, which is not supported; convert it with: "
        "qpdf --stream-data=uncompress --object-streams=disable --externalize-inline-images --ii-min-bytes=0 "
        "in.pdf in-uncompressed.pdf\n";
    PdfBuilder pdf = PdfBuilder::onePage("0 0 9 9 re f");
    // The builder's page is object 3 and its content object 4, so the objects added next are 5 and
    // 6. Replacing the page tree makes object 5 the second page.
    pdf.set(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 612 792] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents [4 0 R 6 0 R] >>");
    // Flate stands here under its short name, behind another filter, and in the second of two
    // content streams. A look at the first filter or the first stream alone would miss it, and
    // page 1, which shares stream 4, must not be blamed.
    pdf.addStream("/Filter [/AHx /Fl]", "x>");
    const std::pair<std::string, std::string> cases[] = {
        {rewrittenByQpdf(withInfo(""), "--compress-streams=y --object-streams=disable"), "in.pdf: page 1: "},
        {pdf.finish(), "in.pdf: page 2: "},
        {readDocument("flate-figure.pdf"), "in.pdf: page 1: "},
    };
    for (const auto& [file, where] : cases) {
        const Outcome run = runVern("info", file);
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.out, HasSubstr("Pages:"));
        // Comparing the whole error text, not a part of it, also proves that the warning is given
        // once for the document.
        EXPECT_EQ(run.err, "vern: " + where + cure);
    }
}

// qpdf cannot read an encrypted document without its password, so the cure gives the option for it.
TEST(Info, GivesTheCureForAnEncryptedDocumentInFlateWithThePassword) {
    // The user's password is reader and the owner's is boss; 40 bits is the key length that the
    // command can open.
    const std::string locked =
        rewrittenByQpdf(withInfo(""), "--compress-streams=y --object-streams=disable --encrypt reader boss 40 --");
    const Outcome run = runVern("info", locked, "VERN_PASSWORD=reader");
    EXPECT_EQ(run.status, 0);
    // The text must hold the word PASSWORD as a placeholder, although the real password was at
    // hand in the environment.
    EXPECT_THAT(run.err, HasSubstr("; convert it with: qpdf --password=PASSWORD --stream-data=uncompress "
                                   "--object-streams=disable --externalize-inline-images --ii-min-bytes=0 in.pdf "
                                   "in-uncompressed.pdf\n"));
}

TEST(Info, ListsClosedBookmarksOnceAndAnnotations) {
    // The bare 7 between the two annotations is not a dictionary, and the listing is expected to
    // pass over it. The doubled backslash leaves \r for the PDF to decode, which is printed as a
    // space so that the annotation stays on one line.
    PdfBuilder pdf = PdfBuilder::onePage("", "",
                                         "/Annots [<< /Subtype /Text /Rect [1 2 3 4] /T (Ann) /Contents (Why?\\r) >> 7"
                                         " << /Subtype /Link /Rect [5 6 7 8] /A << /S /Launch /F (a.txt) >> >>]");
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Outlines << /First 5 0 R >> /Dests << /Top [3 0 R /Fit] >> >>");
    // Objects 5, 6 and 7 are the bookmarks One, Hidden and Two. The negative count marks One as
    // closed, yet its child is listed. Its destination is the name Top, which leads through the
    // catalog's Dests to object 3, the first page.
    pdf.add("<< /Title (One) /First 6 0 R /Next 7 0 R /Count -1 /Dest /Top >>");
    // Page index 9 does not exist in this document, so the bookmark is listed without an arrow and
    // a page.
    pdf.add("<< /Title (Hidden) /Dest [9 /Fit] >>");
    // The next bookmark after Two is One again. A walk that did not remember where it had been
    // would never end; here each title must appear once, with a warning about the loop.
    pdf.add("<< /Title (Two) /Next 5 0 R >>");
    const Outcome run = runVern("info --outline --annotations", pdf.finish());
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, testing::EndsWith("Outline:\n"
                                           "  One -> page 1\n"
                                           "    Hidden\n"
                                           "  Two\n"
                                           "Annotations:\n"
                                           "  page 1: Text [1 2 3 4] Ann: Why? \n"
                                           "  page 1: Link [5 6 7 8] -> Launch a.txt\n"));
    EXPECT_THAT(run.err, HasSubstr("leads back into itself"));
}

// Two pages share three embedded fonts that the library cannot read: one whose program is cut short, one whose program
// is no font, and one in the compact form. It names each once, and in one way.
TEST(Command, NamesOnceEachEmbeddedProgramThatIsNotRead) {
    // Objects are numbered in the order they are added, and the references below rely on it: 5 is
    // the content, 6 the resources, 7 to 9 the fonts and 10 to 12 their programs. An object put in
    // between would shift them all.
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Resources 6 0 R /Contents 5 0 R >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Resources 6 0 R /Contents 5 0 R >>");
    pdf.addStream("", "BT /C 9 Tf 9 9 Td (AB) Tj /N 9 Tf (AB) Tj /S 9 Tf (s) Tj ET");
    pdf.add("<< /Font << /C 7 0 R /N 8 0 R /S 9 0 R >> >>");
    // Flags 32 marks a font of ordinary letters and 4 a symbolic one, so that both kinds are
    // covered.
    const auto font = [](const std::string& name, const std::string& flags, const std::string& program) {
        return "<< /Type /Font /Subtype /Type1 /BaseFont /" + name +
               " /FirstChar 65 /LastChar 66 /Widths [600 600] /FontDescriptor << /FontName /" + name + " /Flags " +
               flags + " /FontBBox [0 0 900 900] /ItalicAngle 0 /StemV 80 " + program + " >> >>";
    };
    pdf.add(font("Cut", "32", "/FontFile 10 0 R"));
    pdf.add(font("ABCDEF+Symbols", "4", "/FontFile 11 0 R"));
    pdf.add(font("Small", "32", "/FontFile3 12 0 R"));
    // The stream declares 99 bytes of clear text but holds only 20, which is what makes this
    // program cut short. The next one has the 10 bytes it declares, and they are simply no font.
    pdf.addStream("/Length1 99 /Length2 0 /Length3 0", "%!FontType1-1.0: Cut");
    pdf.addStream("/Length1 10 /Length2 0 /Length3 0", "no program");
    pdf.addStream("/Subtype /Type1C", "x");
    const std::string file = pdf.finish();

    const Outcome drawn = runVern("render --dpi 9 -o -", file);
    EXPECT_EQ(drawn.status, 0);
    for (const char* name : {"Cut", "ABCDEF+Symbols"}) {
        EXPECT_THAT(drawn.err, HasSubstr("in.pdf: page 1: warning: the embedded program of font " + std::string(name) +
                                         " could not be read: a stand-in draws it\n"));
    }
    EXPECT_THAT(drawn.err, HasSubstr("in.pdf: page 1: warning: the font Small (S) is embedded in a compact form"));
    // Three lines for three fonts: the second page uses the same fonts and must add nothing.
    EXPECT_EQ(std::ranges::count(drawn.err, '\n'), 3) << drawn.err;

    const Outcome listed = runVern("info --fonts", file);
    // The listing sets only the compact font apart as not read; the two broken programs are listed
    // as embedded like any other.
    EXPECT_THAT(listed.out, testing::EndsWith("Fonts:\n"
                                              "  Cut (Type1, embedded)\n"
                                              "  ABCDEF+Symbols (Type1, embedded)\n"
                                              "  Small (Type1, embedded, not read)\n"));
}

// Ghostscript, asked for PDF 1.4, embeds the fonts of maths.tex in the compact form. Each is named once, with the
// stand-in that draws it; that a stand-in draws some of them as bullets is not told again. The symbolic ones have
// encodings that name their glyphs, so their codes are not their own; where words are copied, the library names those
// whose glyphs' names spell no letter.
TEST(Command, NamesEachCompactProgramOnceWithItsStandIn) {
    const std::string file = readDocument("maths-compact.pdf");
    for (const char* command : {"render --dpi 9 -o -", "text", "print"}) {
        const Outcome run = runVern(command, file);
        // The string_view makes this a comparison of the characters; two plain pointers would be
        // compared by address.
        const bool findsWords = command == std::string_view("text");
        EXPECT_EQ(run.status, 0) << command;
        // Finding words adds one line to the nine that drawing and printing give: the one about
        // wrong letters, looked for below.
        EXPECT_EQ(std::ranges::count(run.err, '\n'), findsWords ? 10 : 9) << command << run.err;
        EXPECT_THAT(run.err, testing::Not(HasSubstr("codes of its own"))) << command;
        // This checks both ways: the sentence must be there for text and must be missing for
        // render and print.
        EXPECT_EQ(run.err.find("so its words are copied and found as the wrong letters (XWVQHY+CMMI10, ZPYVUC+CMEX10, "
                               "BXKAOE+CMSY10, USEOLQ+CMSY7, EVODJJ+LINE10)") != run.err.npos,
                  findsWords)
            << command;
        EXPECT_THAT(run.err, testing::Not(HasSubstr("could not be found"))) << command;
        for (const char* font : {"CMR10 (R7)", "CMMI10 (R11)", "CMSY10 (R19)", "LINE10 (R23)"})
            EXPECT_THAT(run.err, HasSubstr(std::string(font) + " is embedded in a compact form")) << command;
    }
}

TEST(Command, TakesThePasswordFromTheEnvironment) {
    // Printing is forbidden when the file is encrypted, so the list of permissions below has no
    // print in it. The line break in the pattern makes sure that nothing follows annotate.
    const std::string locked = rewrittenByQpdf(withInfo("/Title (Secret)"), "--encrypt reader boss 40 --print=n --");
    EXPECT_THAT(runVern("info", locked, "VERN_PASSWORD=reader").out,
                AllOf(HasSubstr("Secret"), ContainsRegex("Permissions: +read, copy, edit, annotate\n")));
    // A password that is set but empty and one that is wrong must both fail, with the variable
    // named so that the user knows what to correct.
    for (const char* environment : {"VERN_PASSWORD=", "VERN_PASSWORD=guess"}) {
        const Outcome run = runVern("info", locked, environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr("VERN_PASSWORD"));
    }
}

// The cure for Flate, pasted into a shell as it stands, writes beside the document a file that can be read, however
// the document is named. A password goes in only where one was asked for, and never the password itself.
TEST(Command, GivesACureForFlateThatWorksWhenPasted) {
    const std::string flate = rewrittenByQpdf(withInfo(""), "--compress-streams=y --object-streams=disable");
    // An empty user password gives a file that is encrypted but opens without being asked for one,
    // so its cure must not carry the password option.
    const auto encrypted = [&](const std::string& user) {
        return rewrittenByQpdf(flate, "--compress-streams=y --encrypt '" + user + "' boss 40 --");
    };
    // The names try what a shell or qpdf could misread: spaces, quotes, variables, backquotes, a
    // star and a leading dash. They also try the ending: .PDF in capitals is replaced, while a
    // name without an ending, or one that is nothing but .pdf, is kept whole before the suffix.
    const struct {
        std::string name;
        std::string file;
        std::string password;  // the user's
        const char* written;
    } cases[] = {
        {"report.pdf", flate, "", "report-uncompressed.pdf"},
        {"two words.PDF", flate, "", "two words-uncompressed.pdf"},
        {"it's $HOME `x` \"q\" *.pdf", flate, "", "it's $HOME `x` \"q\" *-uncompressed.pdf"},
        {"-dash", flate, "", "-dash-uncompressed.pdf"},
        {"folder/.pdf", flate, "", "folder/.pdf-uncompressed.pdf"},
        {"open.pdf", encrypted(""), "", "open-uncompressed.pdf"},
        {"locked.pdf", encrypted("secret"), "secret", "locked-uncompressed.pdf"},
    };
    for (const auto& test : cases) {
        const ScratchDirectory folder;
        folder.write(test.name, test.file);
        // The trailing space lets this stand directly before the command as a shell assignment;
        // when there is no password it vanishes.
        const std::string environment = test.password.empty() ? "" : "VERN_PASSWORD=" + test.password + " ";
        std::string escaped;
        // Inside single quotes a shell takes everything literally except the quote itself, so that
        // one is written by closing the quotes, adding an escaped quote and opening them again:
        // it's becomes it'\''s.
        for (const char c : test.name) escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
        // The two dashes keep the file named -dash from being read as an option. Standard error
        // goes to the file shown, from which the cure is taken as a user would copy it.
        std::system(("cd " + folder.path() + " && " + environment + "'" VERN_COMMAND "' text -- '" + escaped +
                     "' >/dev/null 2>shown")
                        .c_str());
        const std::string told = folder.read("shown");
        const size_t start = told.find("qpdf ");
        ASSERT_NE(start, told.npos) << test.name << told;
        // The cure runs from qpdf to the end of its line.
        std::string cure = told.substr(start, told.find('\n', start) - start);
        EXPECT_EQ(cure.find("--password=PASSWORD ") != cure.npos, !test.password.empty()) << cure;
        // The option's own name is in small letters, so the first PASSWORD in capitals is the
        // placeholder. Its 8 letters give way to the real password, as a user would do by hand.
        if (const size_t at = cure.find("PASSWORD"); at != cure.npos) cure.replace(at, 8, test.password);
        // If qpdf fails there is no file to read back, so the test stops here.
        ASSERT_EQ(std::system(("cd " + folder.path() + " && " + cure).c_str()), 0) << cure;
        // qpdf keeps the encryption of its input, so the rewritten file needs the same password
        // again. An empty error text then shows that no warning about Flate is left.
        const Outcome cured = runVern("info", folder.read(test.written), environment);
        EXPECT_EQ(cured.err, "") << test.name;
    }
}

TEST(Command, SaysWhatWentWrongAndWhere) {
    const std::string sound = withInfo("");
    // The arguments pass through a shell, which is why redirections work in them. A # starts a
    // comment there, so a case that ends in one names its own files. Writes to /dev/full fail for
    // want of space. Cutting the file off before startxref is only damage, warned of with status
    // 0, whereas a repeated or unknown option is refused with status 2.
    const struct {
        const char* arguments;
        std::string file;
        int status;
        const char* complaint;
    } cases[] = {
        {"info", sound.substr(0, sound.rfind("startxref")), 0, "in.pdf: warning: the file is damaged"},
        {"info", "Dear Sir", 1, "in.pdf: this is not a PDF file"},
        {"info", rewrittenByQpdf(sound, "--object-streams=generate"), 1,
         "--object-streams=disable in.pdf in-uncompressed.pdf"},
        {"info", rewrittenByQpdf(sound, "--encrypt '' boss 256 --"), 1, "only 40-bit RC4"},
        {"info", PdfBuilder::onePage("", "", "/CropBox [0 0 9 9]").finish(), 1, "in.pdf: page 1: the page is smaller"},
        {"info missing.pdf #", sound, 1, "missing.pdf: no such file or directory"},
        {"info >/dev/full", sound, 1, "the standard output could not be written: No space left on device"},
        {"render -o - >/dev/full", sound, 1, "the standard output could not be written: No space left on device"},
        {"text >/dev/full", sound, 1, "the standard output could not be written: No space left on device"},
        {"find in.pdf Dear >/dev/full #",
         PdfBuilder::onePage("BT /F1 9 Tf 9 50 Td (Dear) Tj ET",
                             "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>")
             .finish(),
         1, "the standard output could not be written: No space left on device"},
        {"render --dpi 72 --dpi=96 -o -", sound, 2, "vern: the option --dpi is given more than once"},
        {"print --pages 1 -o a.ps --output b.ps", sound, 2, "vern: the option --output is given more than once"},
        {"info --colour", sound, 2, "--colour"},
    };
    for (const auto& test : cases) {
        const Outcome run = runVern(test.arguments, test.file);
        EXPECT_EQ(run.status, test.status) << test.complaint;
        EXPECT_THAT(run.err, HasSubstr(test.complaint));
    }
}

// A file named for the output, and the standard output, are told of in one sentence, whichever command wrote them.
TEST(Command, NamesTheOutputThatCouldNotBeWritten) {
    const std::string sound = withInfo("");
    const ScratchDirectory place;
    const std::string picture = place.path() + "/full.png";
    // The link gives /dev/full a name that ends in .png, so that the picture can be opened for
    // writing under an ordinary name and fails only when data is written.
    ASSERT_EQ(symlink("/dev/full", picture.c_str()), 0);
    const std::string full = ": No space left on device\n", missing = ": No such file or directory\n";
    // There are two ways to fail: the full device opens and then refuses the data, while a file in
    // the missing folder nowhere cannot be created at all.
    const struct {
        std::string arguments, complaint;
    } cases[] = {
        {"render -o " + picture, "vern: " + picture + " could not be written" + full},
        {"render -o nowhere/page.png", "vern: nowhere/page.png could not be written" + missing},
        {"render -o - >/dev/full", "vern: the standard output could not be written" + full},
        {"print -o /dev/full", "vern: /dev/full could not be written" + full},
        {"print -o nowhere/job.ps", "vern: nowhere/job.ps could not be written" + missing},
        {"print >/dev/full", "vern: the standard output could not be written" + full},
    };
    for (const auto& test : cases) {
        const Outcome run = runVern(test.arguments, sound);
        EXPECT_EQ(run.status, 1) << test.arguments;
        // The error text is compared whole, so a second message about the same failure, or one
        // about the page, would break the test.
        EXPECT_EQ(run.err, test.complaint) << test.arguments;
    }
}

TEST(Command, NamesAWordThatItCannotUseBeforeAnythingElse) {
    const std::string sound = withInfo("");
    // Some cases hold two mistakes, to fix which is told first: with --pages 5-2 --frobnicate the
    // unknown option wins over the backward range, and render with --frobnicate is not told that
    // --output is missing. The resolutions 2401, 72.5 and 0x10 try the upper limit, a fraction and
    // a hexadecimal number.
    const struct {
        const char* arguments;
        const char* complaint;
    } cases[] = {
        {"render in.pdf --frobnicate #", "vern: render has no option --frobnicate; see vern render --help\n"},
        {"render --pages 5-2 --frobnicate", "render has no option --frobnicate"},
        {"text in.pdf extra #", "text has no place for the argument extra"},
        {"frobnicate", "there is no command frobnicate; the commands are info, render, text, find and print"},
        {"#", "a command is needed: info, render, text, find or print"},
        {"--plugin x.so info", "--plugin is not an option of vern itself; options follow the command"},
        {"render", "vern: --output is required; see vern render --help\n"},
        {"render -o - --dpi abc", "vern: --dpi abc: the resolution must be a whole number from 1 to 2400; see vern"},
        {"render -o - --dpi 72.5", "--dpi 72.5: the resolution must be a whole number"},
        {"render -o - --dpi 0x10", "--dpi 0x10: the resolution must be a whole number"},
        {"render -o - --dpi 2401", "--dpi 2401: the resolution must be a whole number from 1 to 2400"},
        {"print --level 3", "--level 3: the language level must be a whole number from 1 to 2"},
    };
    for (const auto& test : cases) {
        const Outcome run = runVern(test.arguments, sound);
        EXPECT_EQ(run.status, 2) << test.arguments;
        EXPECT_THAT(run.err, HasSubstr(test.complaint)) << test.arguments;
        // A refused command line must leave the standard output empty, so that a pipe receives
        // nothing it could take for a result.
        EXPECT_EQ(run.out, "");
    }
}

TEST(Command, SaysWhatIsWrongWithARangeOfPages) {
    const std::string sound = withInfo("");
    const char* malformed = "expected a page such as 3 or a range such as 2-5, counted from 1";
    // Well-formed ranges with impossible numbers each get a reason of their own, and the rest
    // share one sentence. The number 99999999999 is beyond a 32-bit integer and must be called too
    // many pages, not wrap round to some small page. The quoted empty string reaches the command
    // as an empty value, so the message has nothing to repeat after --pages.
    const struct {
        const char* range;
        std::string complaint;
    } cases[] = {
        {"5-2", "--pages 5-2: the range runs backwards; pages count from 1, and a range goes up, as in 2-5"},
        {"0", "--pages 0: pages count from 1"},
        {"0-3", "--pages 0-3: pages count from 1"},
        {"99999999999", "--pages 99999999999: no document has so many pages"},
        {"''", std::string("--pages: ") + malformed},
        {"-3", malformed},
        {"2-", malformed},
        {"1--2", malformed},
        {"+2", malformed},
        {"1-x", malformed},
    };
    for (const auto& test : cases) {
        const Outcome run = runVern("text --pages " + std::string(test.range), sound);
        EXPECT_EQ(run.status, 2) << test.range;
        EXPECT_THAT(run.err, HasSubstr(test.complaint)) << test.range;
    }
}

// The standard error of vern, given either a terminal or a file. Its standard output is a pipe that nothing reads for
// the first second, so that the job proves to be a long one however fast the machine is.
std::string errorOfASlowJob(const std::string& arguments, std::string_view file, bool onTerminal) {
    const ScratchDirectory folder;
    folder.write("in.pdf", file);
    // The flag O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
    // itself.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    // The other side of the pair cannot be opened until access to it has been granted and it has
    // been unlocked.
    EXPECT_TRUE(terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0);
    const std::string side = ptsname(terminal);
    // Held open, so that what vern wrote stays to be read after it has gone.
    const int held = open(side.c_str(), O_RDWR | O_NOCTTY);
    // Only the standard error changes place between the two uses; the standard output goes to the
    // slow pipe in both, so the job takes as long either way.
    const std::string command = "cd " + folder.path() + " && '" VERN_COMMAND "' " + arguments + " in.pdf 2>" +
                                (onTerminal ? side : "err") + " </dev/null | (sleep 1; cat >/dev/null)";
    EXPECT_EQ(std::system(command.c_str()), 0) << arguments;

    std::string written = onTerminal ? "" : folder.read("err");
    // With the other side still held open, a read of an empty terminal would wait for ever.
    // Without blocking it returns -1 once everything has been taken, which ends the loop. By now
    // the command has finished, so nothing more can arrive.
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t count; (count = read(terminal, buffer, sizeof buffer)) > 0;) written.append(buffer, size_t(count));
    close(held);
    close(terminal);
    return written;
}

TEST(Command, CountsPagesOnATerminalOnly) {
    // Each page is much more than a pipe holds: a picture, or a PostScript image in hexadecimal.
    constexpr int kSide = 300;
    std::string runs;
    // Each pair is one run: a length byte of 257 - n and the sample to repeat n times. The 90000
    // samples make 703 runs of 128, with length byte 129, and a last run of 16, with length byte
    // 241. The byte 128 added after them below marks the end of the data.
    for (int left = kSide * kSide; left > 0; left -= 128) runs += {char(257 - std::min(left, 128)), '\x80'};
    const char* resources = "/XObject << /I 5 0 R >>";
    PdfBuilder pdf = PdfBuilder::onePage("q 612 0 0 792 0 0 cm /I Do Q", resources);
    // Object 5 is the picture, so the two pages added after it become 6 and 7. They reuse content
    // 4, and the same picture is painted three times.
    pdf.set(2, "<< /Type /Pages /Kids [3 0 R 6 0 R 7 0 R] /Count 3 /MediaBox [0 0 612 792] >>");
    pdf.addStream(
        "/Subtype /Image /Width 300 /Height 300 /BitsPerComponent 8 /ColorSpace /DeviceGray"
        " /Filter /RunLengthDecode",
        runs + '\x80');
    for (int page = 0; page < 2; ++page)
        pdf.add("<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << " + std::string(resources) + " >> >>");
    const std::string file = pdf.finish();

    // The carriage return shows that the count is written over itself on one line of the terminal.
    // At 72 dpi a page is 612 x 792 x 3 bytes, about 1.4 million, against the 64 KiB that a pipe
    // on Linux holds by default.
    for (const char* arguments : {"render --dpi 72 -o -", "print --level 1"})
        EXPECT_THAT(errorOfASlowJob(arguments, file, true), HasSubstr(" of 3 pages\r")) << arguments;
    // In a file such counts would only be clutter, so the same slow job must leave it empty.
    EXPECT_EQ(errorOfASlowJob("render --dpi 72 -o -", file, false), "");
}

TEST(Command, WritesThePagesThatExistOfARangePastTheEnd) {
    const std::string file = PdfBuilder::onePage("BT /F 9 Tf 9 9 Td (Only) Tj ET",
                                                 "/Font << /F << /Subtype /Type1 "
                                                 "/BaseFont /Courier >> >>")
                                 .finish();
    // At 9 dpi the page is 612 x 9 / 72 = 76.5 by 99 pixels, and the width is rounded up to 77.
    // Each command must deliver page 1 before it fails with status 1.
    const struct {
        const char* arguments;
        const char* output;
    } cases[] = {
        {"render --dpi 9 -o - --pages 1-3", "P6\n77 99\n255\n"},
        {"text --pages 1-3", "Only\n\f"},
        {"print --pages 1-3", "%%Page: 1 1\n"},
    };
    for (const auto& test : cases) {
        const Outcome run = runVern(test.arguments, file);
        EXPECT_EQ(run.status, 1) << test.arguments;
        EXPECT_THAT(run.out, HasSubstr(test.output)) << test.arguments;
        // Pages 2 and 3 are both missing, but the error text must end with the complaint about
        // page 2, so none follows for page 3.
        EXPECT_THAT(run.err, testing::EndsWith("in.pdf: page 2: there is no such page; the document has 1\n"));
    }
    // When the whole range lies past the end the status is the same, but nothing at all is
    // written, not even a form feed.
    const Outcome nothing = runVern("text --pages 2-3", file);
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "");
}

}  // namespace
}  // namespace vern::test
