// The PDF library (libharu), loaded when the first PDF is made and not at
// the start of every program run: binding its symbols costs a short run
// such as reaching the print menu and leaving more than the rest of it.
// The functions used, as a table; a program that never makes a PDF never
// loads the library.
#pragma once
#include <hpdf.h>

namespace plat {

struct PdfLibrary {
  decltype(&HPDF_New) new_doc = nullptr;
  decltype(&HPDF_Free) free_doc = nullptr;
  decltype(&HPDF_AddPage) add_page = nullptr;
  decltype(&HPDF_GetFont) get_font = nullptr;
  decltype(&HPDF_SetInfoAttr) set_info_attr = nullptr;
  decltype(&HPDF_SetCompressionMode) set_compression_mode = nullptr;
  decltype(&HPDF_SaveToStream) save_to_stream = nullptr;
  decltype(&HPDF_GetStreamSize) get_stream_size = nullptr;
  decltype(&HPDF_ReadFromStream) read_from_stream = nullptr;
  decltype(&HPDF_ResetError) reset_error = nullptr;
  decltype(&HPDF_LoadRawImageFromMem) load_raw_image_from_mem = nullptr;
  decltype(&HPDF_LoadJpegImageFromMem) load_jpeg_image_from_mem = nullptr;
  decltype(&HPDF_Image_GetWidth) image_get_width = nullptr;
  decltype(&HPDF_Image_GetHeight) image_get_height = nullptr;
  decltype(&HPDF_Image_AddSMask) image_add_s_mask = nullptr;
  decltype(&HPDF_Font_TextWidth) font_text_width = nullptr;
  decltype(&HPDF_Page_SetWidth) page_set_width = nullptr;
  decltype(&HPDF_Page_SetHeight) page_set_height = nullptr;
  decltype(&HPDF_Page_SetLineWidth) page_set_line_width = nullptr;
  decltype(&HPDF_Page_SetGrayFill) page_set_gray_fill = nullptr;
  decltype(&HPDF_Page_MoveTo) page_move_to = nullptr;
  decltype(&HPDF_Page_LineTo) page_line_to = nullptr;
  decltype(&HPDF_Page_Rectangle) page_rectangle = nullptr;
  decltype(&HPDF_Page_Stroke) page_stroke = nullptr;
  decltype(&HPDF_Page_Fill) page_fill = nullptr;
  decltype(&HPDF_Page_BeginText) page_begin_text = nullptr;
  decltype(&HPDF_Page_EndText) page_end_text = nullptr;
  decltype(&HPDF_Page_TextOut) page_text_out = nullptr;
  decltype(&HPDF_Page_SetFontAndSize) page_set_font_and_size = nullptr;
  decltype(&HPDF_Page_DrawImage) page_draw_image = nullptr;
};

// The table, the library loaded at the first call. When it cannot be loaded
// (or lacks a function), new_doc answers nullptr, as the library does when
// it cannot start; every other entry takes a document, page, font or image
// that only a document made by new_doc gives, so none is called then.
const PdfLibrary& pdf_library();

}  // namespace plat
