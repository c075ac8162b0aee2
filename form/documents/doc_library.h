// Document and scrap libraries: the files in DOCPATH that keep the texts the
// appraiser once typed into a field (one library per field or addendum
// section) and the pieces cut from any field (the scrap library). Reading,
// appending, replacing and counting documents, rebuilding a library in a new
// order, the library state on row 24 and this program's claims on shared
// libraries.
//
// File format (little-endian): version word 511, count (signed 16), then the
// documents, document 1 first. A document is up to 10 strings, each ended by
// 0x00, then one 0x1A byte. A document whose strings are all empty (or that
// has none) is deleted; it keeps its number until the library is rebuilt.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace form {

constexpr int kLibraryVersion = 511;
constexpr int kMaxDocuments = 512;
constexpr int kMaxDocStrings = 10;
constexpr char kDocEnd = 0x1A;

// The texts of one document, first string first.
using Document = std::vector<std::string>;

// True when every string is empty (or there is none): a deleted document.
bool is_deleted(const Document& doc);

// ---- Names ----

// The library of a field or section: DOCPATH, the identifier ("E-1-1", "1"),
// a period and RPTEXT with its last character 'D'.
std::string library_path(std::string_view identifier);
// The scrap library: "SCRAP." and the same extension in DOCPATH.
std::string scrap_library_path();

// ---- The file image ----

// The parts of a library file that the routines below work on. A library is
// bad when its first word is not 511 or its count is below 0 or above 512; a
// bad library is never written to.
struct LibraryImage {
  bool readable = false;  // the file was read and holds a whole header
  int version = 0;
  int count = 0;
  bool bad = false;   // version or count out of order
  std::string bytes;  // the whole file
};
LibraryImage parse_library(std::string bytes);
// The library file read and parsed; not readable when it is missing or
// cannot be read (dos_error, when given, receives the DOS error then).
LibraryImage read_library(std::string_view library, int* dos_error = nullptr);
// Offset of the document with the zero-based index, npos when the file ends
// first (the skip counts 0x1A bytes from offset 4).
size_t document_offset(std::string_view bytes, int index);
// The strings of the document at offset: up to its 0x1A (or the end of the
// file), at most 10.
Document parse_document(std::string_view bytes, size_t at);
// A document as stored: up to 10 strings, each cut at an inner NUL, 0x1A
// bytes written as blanks, then 0x1A.
std::string encode_document(const Document& doc);
// A whole library file of the documents, in order.
std::string library_bytes(const std::vector<Document>& docs);
// Every document of the count, in order (the file may end early).
std::vector<Document> all_documents(const LibraryImage& image);

// ---- Reading and writing ----

// Document number (from 1) of the library; none when the number is beyond
// the count, the file is missing or unreadable, or the library is bad ("Error
// ...Bad Document Version Number." is shown for a wrong version).
std::optional<Document> read_document(std::string_view library, int number);

// Replaces document number (from 1 up to the count), or appends a new one
// when number is 0 or beyond the count. Returns the zero-based index written,
// -1 when refused (bad library, 512 documents, in use by another program),
// -2 when the library could not be created or written ("write_doc - ERROR
// #%d" is shown with the DOS error). The new library is written whole beside
// the old one and renamed over it (the safe writer): at every moment one
// whole library is on the disk.
int write_document(std::string_view library, const Document& doc, int number);

// The count of a readable, sound library, else 0.
int document_count(std::string_view library);

// Writes the documents as a new library in place of the old one, dropping
// the deleted ones. Returns the count written, -1 when refused (in use), -2
// when writing failed; the old library is left whole on failure. A library
// that ends up empty is deleted.
int rewrite_library(std::string_view library, const std::vector<Document>& docs);

// Renumbering and alphabetizing: the library read whole, its deleted
// documents dropped, the rest in their order or alphabetized, written as the
// new library. error is 0, or why nothing changed: 4 the library cannot be
// read, 3 its header is cut short, 2 its version or count is wrong, 5 it is
// in use by another program, 6 the new library could not be written.
struct Rebuild {
  int count = 0;  // documents in the new library
  int error = 0;
};
constexpr int kRebuildUnreadable = 4, kRebuildHeader = 3, kRebuildVersion = 2;
constexpr int kRebuildInUse = 5, kRebuildWrite = 6;
// progress (may be null) is called with the steps done and the steps in all.
Rebuild rebuild_library(std::string_view library, bool alphabetical,
                        void (*progress)(int done, int all));

// The documents in alphabetical order: first the first byte of the document
// that is not 0x00, upper-cased, then the text from there up to its first
// NUL (at most 1000 bytes), without regard to case. Equal ones keep their
// order. Deleted documents are left out.
std::vector<Document> alphabetized(const std::vector<Document>& docs);

// ---- Library state and claims ----

enum class LibraryState { available, in_use, none };

// Whether the library may be written: available when this program holds its
// claim on it or can take one now (the claim is then kept until released);
// none when the file does not exist; in use when another program holds it.
LibraryState library_state(std::string_view library);
// Shows the state text at (24, 50) in class 6 ("Documents available   " ...,
// "Scraps in use         " ...) and returns whether the library may be
// written (available or not yet existing). The cursor stays.
bool show_library_state(std::string_view library, bool scraps);
void clear_library_state();
// Releases every claim this program holds (when a command ends, when the
// field is left, at exit), so that another program does not see the library
// in use after a look.
void release_library_claims();
// The number of claims this program holds (tests).
int library_claims_held();

// Prints a library or block file (its DOS name as the argument) through the
// document printer DOC_PRNT.COM in PRINTPATH: its exit code, 0xFF00 and up
// when it could not start. When it fails, reason gets the first line of what
// it said ("printer error: lp failed: ..."), empty when it said nothing.
int run_document_printer(std::string_view file, std::string& reason);

}  // namespace form
