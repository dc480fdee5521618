// A bare WebKitGTK window of the program's size showing an empty page: what
// the start-up benchmark measures the program's own time over. Prints the
// time of the empty page's first painted frame since its navigation began,
// taken as the program's page takes its "shown" mark, and ends. It paints
// as the program does: on the CPU where there is no GPU (main_linux.cpp).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

constexpr const char* kEmptyPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"></head><body><script>"
    "requestAnimationFrame(() => setTimeout(() => { document.title = 'shown ' + performance.now(); }));"
    "</script></body></html>";

void onTitle(WebKitWebView* view, GParamSpec*, gpointer) {
  const gchar* title = webkit_web_view_get_title(view);
  if (!title || !g_str_has_prefix(title, "shown ")) return;
  std::printf("%s\n", title + 6);
  std::fflush(stdout);
  gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
  bool renderNode = false;
  if (GDir* dri = g_dir_open("/dev/dri", 0, nullptr)) {
    while (const gchar* name = g_dir_read_name(dri)) renderNode = renderNode || g_str_has_prefix(name, "renderD");
    g_dir_close(dri);
  }
  if (!renderNode) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 800);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "notify::title", G_CALLBACK(onTitle), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kEmptyPage, "about:blank");
  gtk_main();
  return 0;
}
