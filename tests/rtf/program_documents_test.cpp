#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/lesson_catalog.h"
#include "rtf/reader.h"
#include "rtf/writer.h"
#include "tests/rtf/document_notation.h"
#include "tests/rtf/well_formed.h"
#include "ui/code_table_documents.h"
#include "ui/main_introduction.h"

namespace lintaro::rtf {
namespace {

struct TNamedDocument {
    std::string Name;
    TDocument Document;
    std::string Rtf;  // as the window's label is given it
};

std::vector<TNamedDocument> ProgramDocuments() {
    std::vector<TNamedDocument> documents;
    documents.push_back({"introduction", ui::MainIntroductionDocument(), ui::MainIntroductionRtf()});
    for (const TLesson& lesson : LessonCatalog()) {
        documents.push_back({lesson.FunctionName, LessonDescriptionDocument(lesson.Number), lesson.Description()});
    }
    documents.push_back({"code table title", ui::CodeTableTitleDocument(), ui::CodeTableTitleRtf()});
    for (int column = 0; column < ui::CodeTableColumnCount; ++column) {
        documents.push_back({"code table column " + std::to_string(column), ui::CodeTableColumnDocument(column),
                             ui::CodeTableColumnRtf(column)});
    }
    return documents;
}

// What the windows show is what the program built: the RTF they hold reads back as the document.
TEST(ProgramDocuments, ReadBackAsBuilt) {
    for (const TNamedDocument& d : ProgramDocuments()) {
        SCOPED_TRACE(d.Name);
        ExpectWellFormed(d.Rtf);
        EXPECT_EQ(ReadRtf(d.Rtf), d.Document);
        EXPECT_EQ(ReadRtf(WriteRtf(d.Document)), d.Document);
    }
}

// Every character is written in its own font's charset, so the documents carry no \uN.
TEST(ProgramDocuments, NeedNoUnicodeEscapes) {
    for (const TNamedDocument& d : ProgramDocuments()) {
        SCOPED_TRACE(d.Name);
        for (std::size_t at = d.Rtf.find("\\u"); at != std::string::npos; at = d.Rtf.find("\\u", at + 1)) {
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(d.Rtf[at + 2]))) << "a \\u escape at " << at;
        }
    }
}

}  // namespace
}  // namespace lintaro::rtf
