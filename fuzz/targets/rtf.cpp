// RTF, as the notes of imported project files carry it, read into a text document. There is no RTF
// writer: the document's plain text and its HTML stand for what the program shows and saves.

#include "FuzzSupport.h"
#include "foundation/PLRTFReader.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    QTextDocument document;
    if (!PLRTFReader::read(fuzzBytes(data, size), document))
        return 0;
    document.toPlainText();
    document.toHtml();
    return 0;
}
