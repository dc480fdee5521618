// Linux back end: GTK 3 window with a WebKitGTK 4.1 web view.
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/front/app_config.h"
#include "shell/front/bridge_script.h"
#include "shell/front/commands.h"
#include "shell/front/page_files.h"

namespace vostrel {
namespace {

[[noreturn]] void fatal(const std::string& why) {
  std::fprintf(stderr, "error while running the application: %s\n", why.c_str());
  std::exit(1);
}

class GioOpener final : public Opener {
 public:
  bool openUrl(const std::string& url) override {
    return g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr);
  }

  // Asks the file manager to show the item selected in its folder; when no
  // file manager answers, opens the folder itself.
  bool revealItem(const std::string& path) override {
    GFile* file = g_file_new_for_path(path.c_str());
    const bool exists = g_file_query_exists(file, nullptr);
    gchar* uri = g_file_get_uri(file);
    GFile* parent = g_file_get_parent(file);
    g_object_unref(file);
    bool shown = false;
    if (exists) {
      GError* error = nullptr;
      GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
      if (bus) {
        const gchar* uris[] = {uri, nullptr};
        GVariant* result = g_dbus_connection_call_sync(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
            "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
        shown = result != nullptr;
        if (result) g_variant_unref(result);
        g_object_unref(bus);
      }
      g_clear_error(&error);
      if (!shown && parent) {
        gchar* folder = g_file_get_uri(parent);
        shown = g_app_info_launch_default_for_uri(folder, nullptr, nullptr);
        g_free(folder);
      }
    }
    if (parent) g_object_unref(parent);
    g_free(uri);
    return shown;
  }
};

GioOpener opener;

void servePage(WebKitURISchemeRequest* request, gpointer) {
  const gchar* uri = webkit_uri_scheme_request_get_uri(request);
  const gchar* path = webkit_uri_scheme_request_get_path(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  const bool ourHost = parsed && g_strcmp0(g_uri_get_host(parsed), std::string(app::kHost).c_str()) == 0;
  if (parsed) g_uri_unref(parsed);
  auto file = ourHost ? servePageFile(packedPageFiles(), path ? path : "") : std::nullopt;
  if (!file) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", uri);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* body = new std::string(std::move(file->body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  const std::string type(file->contentType);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* s = jsc_value_to_string(value);
    text = s;
    g_free(s);
  }
  const std::string answer = handleMessage(text, opener);
  JSCContext* context = jsc_value_get_context(value);
  JSCValue* result = jsc_value_new_string(context, answer.c_str());
  webkit_script_message_reply_return_value(reply, result);
  g_object_unref(result);
  return TRUE;
}

// Under WebDriver (WebKitWebDriver starts the program with WebKit's remote
// inspector switched on) the automation session drives the one web view.
WebKitWebView* onAutomationCreateWebView(WebKitAutomationSession*, gpointer view) {
  return WEBKIT_WEB_VIEW(view);
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  const std::string name(app::kProductName), version(app::kVersion);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, name.c_str());
  webkit_application_info_set_version(info, 1, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateWebView), view);
}

// Downloads the page starts (device lists, database copies) are saved where
// the user says, under the name the page suggests.
gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer window) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new("Сохранить файл", GTK_WINDOW(window),
                                                              GTK_FILE_CHOOSER_ACTION_SAVE, "_Сохранить", "_Отмена");
  GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
  gtk_file_chooser_set_current_name(files, suggested && *suggested ? suggested : "download");
  const gchar* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (downloads) gtk_file_chooser_set_current_folder(files, downloads);
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* path = gtk_file_chooser_get_filename(files);
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, path);
    g_free(path);
  } else {
    webkit_download_cancel(download);
  }
  g_object_unref(chooser);
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer window) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), window);
}

// The window's icon is the one packed with the page.
void setWindowIcon(GtkWindow* window) {
  const auto icon = servePageFile(packedPageFiles(), "/icon.png");
  if (!icon) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(icon->body.data()), icon->body.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_icon(window, pixbuf);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

std::string appDir(const gchar* base) { return std::string(base) + "/" + std::string(app::kIdentifier); }

}  // namespace
}  // namespace vostrel

int main(int argc, char** argv) {
  using namespace vostrel;
  if (!gtk_init_check(&argc, &argv)) fatal("cannot open the display");
  g_set_prgname(std::string(app::kIdentifier).c_str());
  g_set_application_name(std::string(app::kProductName).c_str());

  // Persistent web data (the page's key-value store among it) lives per user
  // in a folder named after the application identifier.
  const std::string dataDir = appDir(g_get_user_data_dir());
  const std::string cacheDir = appDir(g_get_user_cache_dir());
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", dataDir.c_str(), "base-cache-directory", cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);

  const std::string scheme(app::kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), servePage, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string bridge(kBridgeScript);
  WebKitUserScript* script = webkit_user_script_new(bridge.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  const std::string handlerName(app::kBridgeName);
  g_signal_connect(content, ("script-message-with-reply-received::" + handlerName).c_str(),
                   G_CALLBACK(onScriptMessage), nullptr);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, handlerName.c_str(), nullptr))
    fatal("cannot register the page bridge");

  // WebKit opens its remote inspector, and with it automation, only when
  // started by a WebDriver; otherwise the view is an ordinary one.
  const bool automation = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "is-controlled-by-automation", automation, nullptr));
  if (!view) fatal("cannot create the web view");
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), view);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!window) fatal("cannot create the main window");
  gtk_widget_set_name(window, std::string(app::kWindowLabel).c_str());
  gtk_window_set_title(GTK_WINDOW(window), std::string(app::kWindowTitle).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), app::kWindowWidth, app::kWindowHeight);
  gtk_container_add(GTK_CONTAINER(window), view);
  setWindowIcon(GTK_WINDOW(window));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), window);
  // A WebDriver ending its session closes the page, and with it the program.
  if (automation) g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);

  const std::string start = scheme + "://" + std::string(app::kHost) + "/" + std::string(app::kStartPage);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), start.c_str());
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
