// The document keys of form fields: F6 recalls or saves the field's
// documents, Shift-F6 the scraps, Alt-F6 marks a piece of text as a scrap;
// and the transfer between a field (or its field group) and its library.
#pragma once
#include <string>

#include "form/documents/doc_browser.h"

namespace form {

// Fields whose documents hold several strings: the first string is the named
// field's value, each further string the next field's of the page.
struct FieldGroup {
  char letter;  // page letter
  int screen;   // screen of the letter, from 0
  int field;    // field of the page's table, from 0
  int strings;  // fields in the group
};
// The group size of a field (1 when it heads no group).
int group_strings(char letter, int screen, int field);

// What the line editor handed back with F6 for the page editor to do.
struct DocRequest {
  bool pending = false;
  bool save = false;  // save the field (group) as a document, else recall one
  int number = 0;     // document number; 0 on a save appends
  int cursor = 0;     // where the cursor stood in the text
};
extern DocRequest g_doc_request;

// The browser's view of a field's library (its group's strings, the field's
// rows left in sight).
BrowseView field_view(int page_index, int table_index, int field);

// The state of the document keys (tests).
int document_key_state();

}  // namespace form
