// Loading the PDF library on first use.
#include "platform/pdf_library.h"

#include <dlfcn.h>

namespace plat {
namespace {

// The library as the build found it (its file name, which is its soname),
// else the name the development package links to.
#ifndef X1007_PDF_LIBRARY
#define X1007_PDF_LIBRARY "libhpdf.so"
#endif
// load() tries these in order and stops at the first that opens. It does not go on to the second
// name when the opened library turns out to lack a function.
constexpr const char* kLibraryNames[] = {X1007_PDF_LIBRARY, "libhpdf.so"};

template <typename F>
bool bind(void* handle, const char* name, F& to) {
  // dlsym checks the name alone. F comes from the table member, so a name paired with the wrong
  // member would still compile and fail only when called.
  to = reinterpret_cast<F>(::dlsym(handle, name));
  return to != nullptr;
}

// Has the signature of HPDF_New, so callers can call new_doc without testing it for null first.
HPDF_Doc no_library(HPDF_Error_Handler, void*) { return nullptr; }

// The result is all or nothing: either every entry is bound, or only new_doc is set (to
// no_library) and the rest stay null.
PdfLibrary load() {
  PdfLibrary missing;
  missing.new_doc = no_library;
  void* handle = nullptr;
  for (const char* name : kLibraryNames) {
    // RTLD_NOW makes an unresolved dependency fail here, where there is a fallback, and not at a
    // later call into the library.
    handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) break;
  }
  if (handle == nullptr) return missing;
  PdfLibrary t;
  bool ok = true;
  // Once a name is missing, ok stays false and the && skips the remaining lookups. A new member of
  // PdfLibrary needs its own line here, or it stays null in a table reported as complete.
  ok = ok && bind(handle, "HPDF_New", t.new_doc);
  ok = ok && bind(handle, "HPDF_Free", t.free_doc);
  ok = ok && bind(handle, "HPDF_AddPage", t.add_page);
  ok = ok && bind(handle, "HPDF_GetFont", t.get_font);
  ok = ok && bind(handle, "HPDF_SetInfoAttr", t.set_info_attr);
  ok = ok && bind(handle, "HPDF_SetCompressionMode", t.set_compression_mode);
  ok = ok && bind(handle, "HPDF_SaveToStream", t.save_to_stream);
  ok = ok && bind(handle, "HPDF_GetStreamSize", t.get_stream_size);
  ok = ok && bind(handle, "HPDF_ReadFromStream", t.read_from_stream);
  ok = ok && bind(handle, "HPDF_ResetError", t.reset_error);
  ok = ok && bind(handle, "HPDF_LoadRawImageFromMem", t.load_raw_image_from_mem);
  ok = ok && bind(handle, "HPDF_LoadJpegImageFromMem", t.load_jpeg_image_from_mem);
  ok = ok && bind(handle, "HPDF_Image_GetWidth", t.image_get_width);
  ok = ok && bind(handle, "HPDF_Image_GetHeight", t.image_get_height);
  ok = ok && bind(handle, "HPDF_Image_AddSMask", t.image_add_s_mask);
  ok = ok && bind(handle, "HPDF_Font_TextWidth", t.font_text_width);
  ok = ok && bind(handle, "HPDF_Page_SetWidth", t.page_set_width);
  ok = ok && bind(handle, "HPDF_Page_SetHeight", t.page_set_height);
  ok = ok && bind(handle, "HPDF_Page_SetLineWidth", t.page_set_line_width);
  ok = ok && bind(handle, "HPDF_Page_SetGrayFill", t.page_set_gray_fill);
  ok = ok && bind(handle, "HPDF_Page_MoveTo", t.page_move_to);
  ok = ok && bind(handle, "HPDF_Page_LineTo", t.page_line_to);
  ok = ok && bind(handle, "HPDF_Page_Rectangle", t.page_rectangle);
  ok = ok && bind(handle, "HPDF_Page_Stroke", t.page_stroke);
  ok = ok && bind(handle, "HPDF_Page_Fill", t.page_fill);
  ok = ok && bind(handle, "HPDF_Page_BeginText", t.page_begin_text);
  ok = ok && bind(handle, "HPDF_Page_EndText", t.page_end_text);
  ok = ok && bind(handle, "HPDF_Page_TextOut", t.page_text_out);
  ok = ok && bind(handle, "HPDF_Page_SetFontAndSize", t.page_set_font_and_size);
  ok = ok && bind(handle, "HPDF_Page_DrawImage", t.page_draw_image);
  // After dlclose the pointers already bound in t would dangle, so t is dropped and the other
  // table returned.
  if (!ok) {
    ::dlclose(handle);
    return missing;
  }
  return t;  // kept loaded to the end of the process
}

}  // namespace

const PdfLibrary& pdf_library() {
  // load() runs once, at the first call, and its outcome is kept: a failed load is not tried again
  // in this run.
  static const PdfLibrary table = load();
  return table;
}

}  // namespace plat
