// Turns the text of one object into a Draft. It keeps its own stack, so nesting costs no recursion.
#pragma once

#include "objects/crypt/crypt.h"
#include "objects/lexer.h"
#include "objects/store/draft.h"

namespace vern::objects {

class Parser {
public:
    enum class Dialect { Pdf, Spill };

    // References are to objects of `doc`.
    Parser(OvoDoc doc, KSStm stm, Dialect dialect = Dialect::Pdf);

    void decryptWith(const ObjectKey& key) { key_ = key; }
    // The value to be read is the trailer's Encrypt.
    void expectEncryptDict() { encryptDict_ = true; }

    const OvoToken& nextToken();
    // Reads "number generation obj", and raises unless it is that of `obj`.
    void readHeader(OvoObj obj);
    // Reads a value, and not a token more.
    Draft readValue();
    // Reads the rest of a dictionary whose "<<" has been read, or that of an inline image, which has none.
    Draft readOpenDictionary();

private:
    static void collectPiece(OvoToken* token, void* parser);

    Draft readDictionary();
    Draft readContainers();
    bool pushOperand();
    void runOperator();
    void pushString();
    int32_t integerValue() const;
    bool isPermissionWord() const;
    void close(OvoObjType type);
    OvoObj pop();
    int32_t popInteger();

    OvoDoc doc_;
    KSStm stm_;
    Dialect dialect_;
    ObjectKey key_;
    bool encryptDict_ = false;

    OvoToken token_;
    String longString_;  // The pieces of the current string before the one in the token.
    Draft draft_;
    Vector<OvoObj> values_;
    Vector<size_t> open_;  // For each open container, where its values begin.
};

}  // namespace vern::objects
