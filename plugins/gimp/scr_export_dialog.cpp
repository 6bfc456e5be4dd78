/*
 * Builds and runs the dialog that asks for the palette and the dithering. The caller's options
 * become plain numbers through ToStored, the two combo boxes show and change those numbers, and
 * ToImageOptions turns them back after OK. The numbers given to the combo boxes must therefore
 * stay in step with the order of the tables in scr_export_options.cpp. The caller's options are
 * written only after OK, so a cancel leaves them as they were.
 */
#include "scr_export_dialog.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "scr_export_options.h"
#include "scr_plugin_names.h"

namespace scr_gimp {

bool AskExportOptions(convert::ImageOptions& options) {
  StoredOptions chosen = ToStored(options);
  GtkWidget* dialog = gimp_export_dialog_new("SCR", kPlugInBinary, kExportProcedure);
  GtkWidget* content = gimp_export_dialog_get_content_area(dialog);
  GtkWidget* box = gtk_vbox_new(FALSE, 12);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  gtk_box_pack_start(GTK_BOX(content), box, TRUE, TRUE, 0);

  GtkWidget* note = gtk_label_new(
      "The image is not an SCR picture yet (640 \u00d7 350 pixels in at most 16 EGA colours): "
      "it is fitted into the 4:3 screen and drawn in 16 of the 64 EGA colours.");
  gtk_label_set_line_wrap(GTK_LABEL(note), TRUE);
  gtk_misc_set_alignment(GTK_MISC(note), 0.0f, 0.5f);
  gtk_box_pack_start(GTK_BOX(box), note, FALSE, FALSE, 0);

  // The values are the procedure's parameters' (scr_export_options.h).
  GtkWidget* table = gtk_table_new(2, 2, FALSE);
  gtk_table_set_row_spacings(GTK_TABLE(table), 6);
  gtk_table_set_col_spacings(GTK_TABLE(table), 6);
  gtk_box_pack_start(GTK_BOX(box), table, FALSE, FALSE, 0);
  GtkWidget* palette = gimp_int_combo_box_new("The 16 EGA colours that show it best", 0,
                                              "The default EGA palette", 1, nullptr);
  gimp_int_combo_box_set_active(GIMP_INT_COMBO_BOX(palette), chosen.palette);
  gimp_table_attach_aligned(GTK_TABLE(table), 0, 0, "_Palette:", 0.0f, 0.5f, palette, 1, FALSE);
  GtkWidget* dither = gimp_int_combo_box_new("Floyd-Steinberg", 0, "Ordered (Bayer 8 \u00d7 8)", 1,
                                             "None: the nearest colour", 2, nullptr);
  gimp_int_combo_box_set_active(GIMP_INT_COMBO_BOX(dither), chosen.dither);
  gimp_table_attach_aligned(GTK_TABLE(table), 0, 1, "_Dithering:", 0.0f, 0.5f, dither, 1, FALSE);

  gtk_widget_show_all(dialog);
  // Blocks until the user answers; closing the window counts as a cancel, since a response other
  // than OK gives false.
  const bool exported = gimp_dialog_run(GIMP_DIALOG(dialog)) == GTK_RESPONSE_OK;
  if (exported) {
    // The choices are read while the combo boxes still exist: destroying the dialog below destroys
    // its children too.
    gimp_int_combo_box_get_active(GIMP_INT_COMBO_BOX(palette), &chosen.palette);
    gimp_int_combo_box_get_active(GIMP_INT_COMBO_BOX(dither), &chosen.dither);
    if (const auto picked = ToImageOptions(chosen)) options = *picked;
  }
  gtk_widget_destroy(dialog);
  return exported;
}

}  // namespace scr_gimp
