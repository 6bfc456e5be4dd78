// file-ega-scr, GIMP's plug-in for SCR pictures: registers the procedures
// that open and export them, by name, MIME type and content, and runs the
// one that GIMP calls.
#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <exception>
#include <new>
#include <string>

#include "scr_export_dialog.h"
#include "scr_export_options.h"
#include "scr_image_export.h"
#include "scr_image_open.h"
#include "scr_magic.h"
#include "scr_plugin_names.h"

namespace {

using scr_gimp::kExportProcedure;
using scr_gimp::kOpenProcedure;

// Who made the procedures, and (in the date's place) the release they came with.
constexpr const char* kAuthor = "the scrview authors";
constexpr const char* kCopyright = "Copyright (c) the scrview authors, MIT licence";
constexpr const char* kRelease = "scrview " SCRVIEW_VERSION;

// GIMP's tables take their texts as gchar* and never write to them.
GimpParamDef Param(GimpPDBArgType type, const char* name, const char* description) {
  return {type, const_cast<gchar*>(name), const_cast<gchar*>(description)};
}

void Query() {
  const GimpParamDef open_params[] = {
      Param(GIMP_PDB_INT32, "run-mode",
            "The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1) }"),
      Param(GIMP_PDB_STRING, "filename", "The name of the file to open"),
      Param(GIMP_PDB_STRING, "raw-filename", "The name as entered"),
  };
  const GimpParamDef open_results[] = {
      Param(GIMP_PDB_IMAGE, "image", "The indexed 640 x 350 image"),
  };
  gimp_install_procedure(
      kOpenProcedure, "Opens an SCR picture (EGA 640 x 350, 16 colours)",
      "Opens an SCR picture, one screen of the EGA 640 x 350 16-colour mode, as an indexed "
      "image whose colour map is the picture's 16 colours in attribute order, so that each "
      "pixel's index is its attribute. The resolution shows it at 4:3 when Dot for Dot is off. "
      "A short file opens as the viewer shows it, with a warning.",
      kAuthor, kCopyright, kRelease, "SCR picture", nullptr, GIMP_PLUGIN, G_N_ELEMENTS(open_params),
      G_N_ELEMENTS(open_results), open_params, open_results);
  gimp_register_file_handler_mime(kOpenProcedure, scr_gimp::kMimeType);
  gimp_register_magic_load_handler(kOpenProcedure, scr_gimp::kExtensions, "",
                                   scr_gimp::ContentMagic().c_str());

  const GimpParamDef export_params[] = {
      Param(GIMP_PDB_INT32, "run-mode",
            "The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1) }"),
      Param(GIMP_PDB_IMAGE, "image", "The image to export"),
      Param(GIMP_PDB_DRAWABLE, "drawable", "The drawable to export"),
      Param(GIMP_PDB_STRING, "filename", "The name of the file to write"),
      Param(GIMP_PDB_STRING, "raw-filename", "The name as entered"),
      Param(GIMP_PDB_INT32, "palette",
            "The palette of a converted image: the 16 EGA colours that show it best (0) or the "
            "default EGA palette (1)"),
      Param(GIMP_PDB_INT32, "dither",
            "The dithering of a converted image: Floyd-Steinberg (0), ordered (1) or none, the "
            "nearest colour (2)"),
  };
  gimp_install_procedure(
      kExportProcedure, "Exports an SCR picture (EGA 640 x 350, 16 colours)",
      "Writes the image as an SCR picture of 112016 bytes. An indexed image of 640 x 350 "
      "whose colours are at most 16 EGA colours is written exactly, its indices the "
      "attributes; any other image is fitted into the 4:3 screen and converted to 16 EGA "
      "colours with the palette and the dithering given, as scrconv converts it.",
      kAuthor, kCopyright, kRelease, "SCR picture", "RGB*, GRAY*, INDEXED*", GIMP_PLUGIN,
      G_N_ELEMENTS(export_params), 0, export_params, nullptr);
  gimp_register_file_handler_mime(kExportProcedure, scr_gimp::kMimeType);
  gimp_register_save_handler(kExportProcedure, scr_gimp::kExtensions, "");
}

// The values that Run hands back: GIMP reads them after Run returns.
GimpParam results[2];

void Fail(GimpPDBStatusType status, const std::string& message, gint* n_results) {
  static std::string kept;
  kept = message;
  results[0].data.d_status = status;
  results[1].type = GIMP_PDB_STRING;
  results[1].data.d_string = kept.data();
  *n_results = 2;
}

// A TGA picture that GIMP handed to this plug-in by its content (GIMP's
// magic cannot see its header's fit to its length): GIMP's own TGA
// plug-in opens it. False when that fails.
bool OpenAsTga(gint n_params, const GimpParam* params, gint* n_results) {
  gint n = 0;
  const gchar* raw = n_params >= 3 ? params[2].data.d_string : params[1].data.d_string;
  GimpParam* got = gimp_run_procedure("file-tga-load", &n, GIMP_PDB_INT32, params[0].data.d_int32,
                                      GIMP_PDB_STRING, params[1].data.d_string, GIMP_PDB_STRING,
                                      raw, GIMP_PDB_END);
  const bool opened = n >= 2 && got[0].data.d_status == GIMP_PDB_SUCCESS;
  if (opened) {
    results[1].type = GIMP_PDB_IMAGE;
    results[1].data.d_image = got[1].data.d_image;
    *n_results = 2;
  }
  gimp_destroy_params(got, n);
  return opened;
}

void Open(gint n_params, const GimpParam* params, gint* n_results) {
  try {
    const scr_gimp::OpenedPicture opened = scr_gimp::OpenScr(params[1].data.d_string);
    if (!opened.warning.empty()) g_message("%s", opened.warning.c_str());
    results[1].type = GIMP_PDB_IMAGE;
    results[1].data.d_image = opened.image;
    *n_results = 2;
  } catch (const scr_gimp::OtherFormat& other) {
    if (&other.format() != &convert::kTgaFormat || !OpenAsTga(n_params, params, n_results)) {
      Fail(GIMP_PDB_EXECUTION_ERROR, other.what(), n_results);
    }
  } catch (const std::bad_alloc&) {
    Fail(GIMP_PDB_EXECUTION_ERROR, "Not enough memory to open the SCR picture", n_results);
  } catch (const std::exception& error) {
    Fail(GIMP_PDB_EXECUTION_ERROR, error.what(), n_results);
  }
}

// The options for this run: the parameters' in a script, else the last
// export's (a first export's are scrconv's defaults).
bool ExportOptions(GimpRunMode mode, gint n_params, const GimpParam* params,
                   convert::ImageOptions& options) {
  scr_gimp::StoredOptions stored = scr_gimp::ToStored(options);
  if (mode == GIMP_RUN_NONINTERACTIVE) {
    if (n_params != 7) return false;
    stored = {params[5].data.d_int32, params[6].data.d_int32};
  } else if (gimp_get_data_size(kExportProcedure) == sizeof stored) {
    gimp_get_data(kExportProcedure, &stored);
  }
  const auto picked = scr_gimp::ToImageOptions(stored);
  if (picked) options = *picked;
  return picked.has_value() || mode != GIMP_RUN_NONINTERACTIVE;
}

void Export(gint n_params, const GimpParam* params, gint* n_results) {
  const auto mode = static_cast<GimpRunMode>(params[0].data.d_int32);
  gint32 image = params[1].data.d_image;
  gint32 drawable = params[2].data.d_drawable;
  const std::string filename = params[3].data.d_string;
  convert::ImageOptions options;
  if (!ExportOptions(mode, n_params, params, options)) {
    Fail(GIMP_PDB_CALLING_ERROR,
         "palette is 0 (best) or 1 (default), dither 0 (Floyd-Steinberg), 1 (ordered) or 2 "
         "(none)",
         n_results);
    return;
  }
  GimpExportReturn exported = GIMP_EXPORT_IGNORE;
  if (mode != GIMP_RUN_NONINTERACTIVE) {
    gimp_ui_init(scr_gimp::kPlugInBinary, FALSE);
    // Layers merged, and alpha kept so that it goes over black as scrconv's.
    exported =
        gimp_export_image(&image, &drawable, "SCR",
                          static_cast<GimpExportCapabilities>(
                              GIMP_EXPORT_CAN_HANDLE_RGB | GIMP_EXPORT_CAN_HANDLE_GRAY |
                              GIMP_EXPORT_CAN_HANDLE_INDEXED | GIMP_EXPORT_CAN_HANDLE_ALPHA));
    if (exported == GIMP_EXPORT_CANCEL) {
      results[0].data.d_status = GIMP_PDB_CANCEL;
      return;
    }
  }
  try {
    const convert::DecodedImage pixels = scr_gimp::ReadDrawable(image, drawable);
    bool asked = false;
    if (mode == GIMP_RUN_INTERACTIVE && !convert::TakesExactly(pixels)) {
      asked = true;
      if (!scr_gimp::AskExportOptions(options)) results[0].data.d_status = GIMP_PDB_CANCEL;
    }
    if (results[0].data.d_status == GIMP_PDB_SUCCESS) {
      scr_gimp::WriteScr(pixels, options, filename);
      if (asked) {
        const scr_gimp::StoredOptions stored = scr_gimp::ToStored(options);
        gimp_set_data(kExportProcedure, &stored, sizeof stored);
      }
    }
  } catch (const std::bad_alloc&) {
    Fail(GIMP_PDB_EXECUTION_ERROR, "Not enough memory to export the SCR picture", n_results);
  } catch (const std::exception& error) {
    Fail(GIMP_PDB_EXECUTION_ERROR, error.what(), n_results);
  }
  if (exported == GIMP_EXPORT_EXPORT) gimp_image_delete(image);
}

void Run(const gchar* name, gint n_params, const GimpParam* params, gint* n_results,
         GimpParam** results_out) {
  *results_out = results;
  *n_results = 1;
  results[0].type = GIMP_PDB_STATUS;
  results[0].data.d_status = GIMP_PDB_SUCCESS;
  gegl_init(nullptr, nullptr);
  const std::string procedure = name;
  if (procedure == kOpenProcedure && n_params >= 2) {
    Open(n_params, params, n_results);
  } else if (procedure == kExportProcedure && n_params >= 5) {
    Export(n_params, params, n_results);
  } else {
    results[0].data.d_status = GIMP_PDB_CALLING_ERROR;
  }
}

const GimpPlugInInfo kPlugInInfo = {nullptr, nullptr, Query, Run};

}  // namespace

int main(int argc, char* argv[]) { return gimp_main(&kPlugInInfo, argc, argv); }
