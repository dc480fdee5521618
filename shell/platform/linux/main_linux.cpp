// Linux back end: GTK 3 window with a WebKitGTK 4.1 web view.
#include <fcntl.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/front/app_config.h"
#include "shell/front/bridge_script.h"
#include "shell/front/commands.h"
#include "shell/front/dialogs.h"
#include "shell/front/front.h"
#include "shell/front/hand_over.h"
#include "shell/front/navigation.h"
#include "shell/front/page_crashes.h"
#include "shell/front/page_files.h"
#include "shell/front/text_menu.h"
#include "shell/front/theme.h"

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

  bool openFile(const std::string& path) override {
    GFile* file = g_file_new_for_path(path.c_str());
    gchar* uri = g_file_get_uri(file);
    g_object_unref(file);
    const bool opened = g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
    g_free(uri);
    return opened;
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

// The page's origin: a scheme of our own on a fixed host.
std::string pageOrigin() { return std::string(app::kScheme) + "://" + std::string(app::kHost); }

// The window and its web view.
struct Shell {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  GtkCssProvider* windowStyle = nullptr;
  std::string dragged;  // the file a drag over the view carries, if any
  int status = 0;       // the program's exit status
};

Shell shell;

// Paints the window and the web view in the page's background colour, so that
// nothing light shows before a dark page has drawn (or a dark one before a
// light page), and lets GTK's own dialogs and menus follow the page's theme.
void paintTheme(Theme theme) {
  const Rgb bg = pageBackground(theme);
  const GdkRGBA rgba{bg.red / 255.0, bg.green / 255.0, bg.blue / 255.0, 1.0};
  if (shell.view) webkit_web_view_set_background_color(shell.view, &rgba);
  char css[64];
  std::snprintf(css, sizeof css, "window { background-color: #%02x%02x%02x; }", bg.red, bg.green, bg.blue);
  if (shell.windowStyle) gtk_css_provider_load_from_data(shell.windowStyle, css, -1, nullptr);
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", theme == Theme::Dark, nullptr);
}

void tellPage(const std::string& message);

// A filter of the system's file dialogs: its name and its patterns, each
// also in capitals, since GTK matches them as written.
void addFilter(GtkFileChooser* files, const FileFilter& kind) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, kind.name.c_str());
  for (const std::string& pattern : kind.patterns) {
    gtk_file_filter_add_pattern(filter, pattern.c_str());
    gchar* capitals = g_ascii_strup(pattern.c_str(), -1);
    if (pattern != capitals) gtk_file_filter_add_pattern(filter, capitals);
    g_free(capitals);
  }
  gtk_file_chooser_add_filter(files, filter);
}

class GtkWindowHost final : public WindowHost {
 public:
  void paint(Theme theme) override { paintTheme(theme); }
  void setTitle(const std::string& title) override {
    if (shell.window) gtk_window_set_title(shell.window, title.c_str());
  }
  bool hasDialog(FileDialogKind) const override { return true; }
  std::optional<std::string> runDialog(const FileDialogRequest& request) override {
    const GtkFileChooserAction action = request.kind == FileDialogKind::save   ? GTK_FILE_CHOOSER_ACTION_SAVE
                                        : request.kind == FileDialogKind::open ? GTK_FILE_CHOOSER_ACTION_OPEN
                                                                            : GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    const std::string accept = "_" + request.accept, cancel = "_" + std::string(kCancelLabel);
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(request.title.c_str(), shell.window, action, accept.c_str(), cancel.c_str());
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    for (const FileFilter& filter : request.filters) addFilter(files, filter);
    if (request.kind == FileDialogKind::save) {
      gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
      gtk_file_chooser_set_current_name(files, request.name.c_str());
    }
    if (!request.folder.empty() && g_file_test(request.folder.c_str(), G_FILE_TEST_IS_DIR))
      gtk_file_chooser_set_current_folder(files, request.folder.c_str());
    std::optional<std::string> chosen;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
      if (gchar* path = gtk_file_chooser_get_filename(files)) {
        chosen = path;
        g_free(path);
      }
    }
    g_object_unref(chooser);
    return chosen;
  }
  bool copyText(const std::string& text) override {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!clipboard) return false;
    gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
    return true;
  }
  // WebKit tells the shell of right clicks itself (see onContextMenu).
  bool showTextMenu(const TextFieldState&) override { return false; }
  void tellPage(const std::string& message) override { vostrel::tellPage(message); }
  // The page's unload handlers run, then its "close" ends the program.
  void close() override {
    if (shell.view) webkit_web_view_try_close(shell.view);
  }
};

GtkWindowHost windowHost;
Front front{windowHost};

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
  // The type as a header too: fetch() reads it there, and WebAssembly
  // compiles a response as it streams only when it says application/wasm.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Messages reach this handler only from the shell's relay script, which runs
// in a script world of its own in the top document alone; the web view's
// address is checked as well, so that nothing is answered while the view
// shows anything but the app's page.
gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  const gchar* shown = shell.view ? webkit_web_view_get_uri(shell.view) : nullptr;
  if (!shown || !isOwnPage(shown, pageOrigin())) {
    webkit_script_message_reply_return_error_message(reply, "not the app's page");
    return TRUE;
  }
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* s = jsc_value_to_string(value);
    text = s;
    g_free(s);
  }
  const std::string answer = handleMessage(text, opener, front);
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
  const std::string name(app::kProductName);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, name.c_str());
  const auto [versionMajor, versionMinor, versionMicro] = app::kVersionNumbers;
  webkit_application_info_set_version(info, versionMajor, versionMinor, versionMicro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateWebView), view);
}

// Downloads the page starts (device lists, database copies) are saved where
// the user says, under the name the page suggests, and the page is told how
// each ended. A page that starts two at
// once (a database's backup, then the new file) gets one save dialog after
// the other, in that order, rather than the second over the first.
// What the page is told when a download ends: its address, and the path
// the user chose for it.
struct DownloadWatch {
  std::string url;
  std::string path;
  bool failed = false;
};

DownloadWatch* watchOf(WebKitDownload* download) {
  return static_cast<DownloadWatch*>(g_object_get_data(G_OBJECT(download), "vostrel-watch"));
}

void tellPage(const std::string& message) {
  if (!shell.view) return;
  const std::string script = pageEventScript(message), world(kRelayWorld);
  webkit_web_view_evaluate_javascript(shell.view, script.c_str(), -1, world.c_str(), nullptr, nullptr, nullptr,
                                      nullptr);
}

// A cancelled save dialog ends the download as cancelled by the user; a
// destination that cannot be written ends it with the system's reason.
// WebKit emits "finished" after "failed" as well.
void onDownloadFailed(WebKitDownload* download, GError* error, gpointer) {
  DownloadWatch* watch = watchOf(download);
  if (!watch || watch->failed) return;
  watch->failed = true;
  const bool cancelled = error && g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
  tellPage(downloadEndMessage(watch->url, cancelled ? DownloadEnd::cancelled : DownloadEnd::failed,
                              error && error->message ? error->message : ""));
}

void onDownloadFinished(WebKitDownload* download, gpointer) {
  DownloadWatch* watch = watchOf(download);
  if (!watch || watch->failed) return;
  tellPage(downloadEndMessage(watch->url, DownloadEnd::saved, watch->path));
}

// Why the file at `path` cannot be written, in the system's words, or
// nothing when it can. WebKit itself reports such a failure only as a
// cancelled load, so the place is checked before the download is sent there.
std::string whyUnwritable(const gchar* path) {
  if (!path) return g_strerror(ENOENT);
  const bool exists = g_file_test(path, G_FILE_TEST_EXISTS);
  gchar* folder = g_path_get_dirname(path);
  const int rc = exists ? access(path, W_OK) : access(folder, W_OK | X_OK);
  const int error = errno;
  g_free(folder);
  return rc == 0 ? std::string() : std::string(g_strerror(error));
}

// The answer of a download's save dialog: the place, where it can be
// written; else the download ends, as cancelled or with the reason.
void placeDownload(WebKitDownload* download, const std::optional<std::string>& chosen) {
  if (chosen) {
    DownloadWatch* watch = watchOf(download);
    if (watch) watch->path = *chosen;
    const std::string unwritable = whyUnwritable(chosen->c_str());
    if (!unwritable.empty()) {
      if (watch && !watch->failed) {
        watch->failed = true;
        tellPage(downloadEndMessage(watch->url, DownloadEnd::failed, unwritable));
      }
      webkit_download_cancel(download);
    } else {
      webkit_download_set_allow_overwrite(download, TRUE);
      webkit_download_set_destination(download, chosen->c_str());
    }
  } else {
    webkit_download_cancel(download);
  }
  g_object_unref(download);
}

gboolean askDownloadPlaces(gpointer) {
  front.askDownloadPlaces();
  return G_SOURCE_REMOVE;
}

// The download waits (WebKit holds it) until its dialog has been answered,
// from the main loop, outside this signal.
gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer) {
  g_object_ref(download);
  const gchar* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  front.downloadStarting(downloads ? downloads : "", suggested ? suggested : "",
                         [download](const std::optional<std::string>& chosen) { placeDownload(download, chosen); });
  g_idle_add(askDownloadPlaces, nullptr);
  return TRUE;
}

// The page's file choosers (a FLASH.cfg, a device list, a database) open the
// system's dialog in Russian, offering the page's accept filter first and
// every file second.
gboolean onRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer window) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new("Открыть файл", GTK_WINDOW(window),
                                                              GTK_FILE_CHOOSER_ACTION_OPEN, "_Открыть", "_Отмена");
  GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_select_multiple(files, webkit_file_chooser_request_get_select_multiple(request));
  if (GtkFileFilter* accepted = webkit_file_chooser_request_get_mime_types_filter(request)) {
    gtk_file_chooser_add_filter(files, accepted);
    GtkFileFilter* any = gtk_file_filter_new();
    gtk_file_filter_set_name(any, "Все файлы");
    gtk_file_filter_add_pattern(any, "*");
    gtk_file_chooser_add_filter(files, any);
  }
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    GSList* chosen = gtk_file_chooser_get_filenames(files);
    GPtrArray* paths = g_ptr_array_new_with_free_func(g_free);
    for (GSList* item = chosen; item; item = item->next) g_ptr_array_add(paths, item->data);
    g_ptr_array_add(paths, nullptr);
    webkit_file_chooser_request_select_files(request, reinterpret_cast<const gchar* const*>(paths->pdata));
    g_slist_free(chosen);
    g_ptr_array_free(paths, TRUE);
  } else {
    webkit_file_chooser_request_cancel(request);
  }
  g_object_unref(chooser);
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  auto* watch = new DownloadWatch;
  if (WebKitURIRequest* request = webkit_download_get_request(download)) {
    const gchar* uri = webkit_uri_request_get_uri(request);
    watch->url = uri ? uri : "";
  }
  g_object_set_data_full(G_OBJECT(download), "vostrel-watch", watch,
                         [](gpointer p) { delete static_cast<DownloadWatch*>(p); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(onDownloadFailed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(onDownloadFinished), nullptr);
}

// The view never leaves the app's page: a dropped file, a link or a script
// that would load anything else is refused, and no page opens a window. (Web,
// mail and telephone links meant for a new window reach the system through
// the opener before this.) Data the page made itself (blob: addresses of its
// origin) may start loading, since that is how the page's downloads begin:
// WebKit turns those into downloads without showing them; anything else it
// would show is refused once its response arrives, in the view itself, and
// in a frame inside the page unless it is the page's own data.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  const std::string origin = pageOrigin();
  const gchar* uri = nullptr;
  bool allowed = false;
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      allowed = uri && (isOwnPage(uri, origin) || isOwnBlob(uri, origin));
      break;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
      const bool inView = webkit_response_policy_decision_is_main_frame_main_resource(response);
      allowed = uri && (isOwnPage(uri, origin) || (!inView && isOwnBlob(uri, origin)));
      break;
    }
    default:  // a new window
      break;
  }
  if (allowed) return FALSE;  // WebKit's default: go on
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The page's message box, yes/no question and text prompt, as the program's
// own dialogs: modal to the main window, answered with Enter or Escape. They
// are answered when the user closes them; WebKit holds the page meanwhile.
struct OpenDialog {
  WebKitScriptDialog* script;
  GtkWidget* entry;  // the prompt's text field, or null
};

void onDialogResponse(GtkDialog* dialog, gint response, gpointer data) {
  auto* open = static_cast<OpenDialog*>(data);
  const bool accepted = response == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(open->script)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(open->script, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // Left unset, the prompt answers the page with a cancel.
      if (accepted) webkit_script_dialog_prompt_set_text(open->script, gtk_entry_get_text(GTK_ENTRY(open->entry)));
      break;
    default:
      break;
  }
  webkit_script_dialog_close(open->script);
  webkit_script_dialog_unref(open->script);
  delete open;
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* script, gpointer) {
  DialogKind kind = DialogKind::Message;
  switch (webkit_script_dialog_get_dialog_type(script)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT: kind = DialogKind::Message; break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: kind = DialogKind::Question; break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT: kind = DialogKind::Prompt; break;
    default:
      // The page never asks before it is left; leaving is always allowed.
      webkit_script_dialog_confirm_set_confirmed(script, TRUE);
      return TRUE;
  }
  const DialogButtons buttons = dialogButtons(kind);
  const std::string title(kDialogTitle), accept(buttons.accept), cancel(buttons.cancel);
  GtkWidget* dialog = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_transient_for(GTK_WINDOW(dialog), shell.window);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(dialog), TRUE);
  if (!cancel.empty()) gtk_dialog_add_button(GTK_DIALOG(dialog), cancel.c_str(), GTK_RESPONSE_CANCEL);
  GtkWidget* acceptButton = gtk_dialog_add_button(GTK_DIALOG(dialog), accept.c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_box_set_spacing(GTK_BOX(content), 12);
  gtk_container_set_border_width(GTK_CONTAINER(content), 18);
  GtkWidget* label = gtk_label_new(webkit_script_dialog_get_message(script));
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_widget_set_size_request(label, 340, -1);  // a dialog, not a tooltip, even for a short text
  // Results and errors can be selected and copied, as users do with them.
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_box_pack_start(GTK_BOX(content), label, FALSE, FALSE, 0);
  GtkWidget* entry = nullptr;
  if (kind == DialogKind::Prompt) {
    entry = gtk_entry_new();
    const gchar* answer = webkit_script_dialog_prompt_get_default_text(script);
    gtk_entry_set_text(GTK_ENTRY(entry), answer ? answer : "");
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 0);
  }
  auto* open = new OpenDialog{webkit_script_dialog_ref(script), entry};
  g_signal_connect(dialog, "response", G_CALLBACK(onDialogResponse), open);
  gtk_widget_show_all(dialog);
  // Enter answers the default button (or the prompt's field, which passes it
  // on); a selectable label would otherwise take the focus and select itself.
  gtk_widget_grab_focus(entry ? entry : acceptButton);
  return TRUE;
}

// A right click opens a menu only in a text field: the four editing commands
// under Russian names. WebKit's own menu for the field says which of them
// apply now; it is then replaced.
void onEditAction(GSimpleAction*, GVariant*, gpointer command) {
  static const char* const kEngineCommands[] = {WEBKIT_EDITING_COMMAND_CUT, WEBKIT_EDITING_COMMAND_COPY,
                                                WEBKIT_EDITING_COMMAND_PASTE, WEBKIT_EDITING_COMMAND_SELECT_ALL};
  if (shell.view) webkit_web_view_execute_editing_command(shell.view, kEngineCommands[GPOINTER_TO_INT(command)]);
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
  if (!webkit_hit_test_result_context_is_editable(hit)) return TRUE;  // no menu at all
  const TextFieldState field{true, static_cast<bool>(webkit_hit_test_result_context_is_selection(hit)), true};
  bool enabled[kTextMenu.size()];
  for (std::size_t i = 0; i < kTextMenu.size(); ++i) enabled[i] = isEnabled(kTextMenu[i].command, field);
  for (GList* it = webkit_context_menu_get_items(menu); it; it = it->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(it->data);
    GAction* action = webkit_context_menu_item_get_gaction(item);
    int index = -1;
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_CUT: index = 0; break;
      case WEBKIT_CONTEXT_MENU_ACTION_COPY: index = 1; break;
      case WEBKIT_CONTEXT_MENU_ACTION_PASTE: index = 2; break;
      case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL: index = 3; break;
      default: break;
    }
    if (index >= 0 && action) enabled[index] = g_action_get_enabled(action);
  }
  webkit_context_menu_remove_all(menu);
  for (std::size_t i = 0; i < kTextMenu.size(); ++i) {
    const std::string name(kTextMenu[i].engineName), label(kTextMenu[i].label);
    GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
    g_simple_action_set_enabled(action, enabled[i]);
    g_signal_connect(action, "activate", G_CALLBACK(onEditAction), GINT_TO_POINTER(static_cast<int>(i)));
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(action), label.c_str(), nullptr));
    g_object_unref(action);
  }
  return FALSE;
}

// A file dropped on the view: WebKit gives the page only its address, not
// its content, so the shell reads it and gives it to the page as it gives a
// file from the command line. The data of a drag arrives while it moves
// over the view; the drop then takes the first local file it carries.
void onDragDataReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint, gpointer) {
  shell.dragged.clear();
  gchar** uris = gtk_selection_data_get_uris(data);
  if (!uris) return;
  for (gchar** uri = uris; *uri && shell.dragged.empty(); ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      shell.dragged = path;
      g_free(path);
    }
  }
  g_strfreev(uris);
}

gboolean onDragDrop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer) {
  if (!shell.dragged.empty()) front.fileGiven(std::exchange(shell.dragged, {}));
  return FALSE;  // WebKit goes on with the drop (the page hears of it; no navigation follows)
}

// The second start's files through GApplication (the session bus).
void onOpenFiles(GApplication*, GFile** files, gint count, gchar*, gpointer) {
  for (gint i = 0; i < count; ++i) {
    if (gchar* path = g_file_get_path(files[i])) {
      front.fileGiven(path);
      g_free(path);
    }
  }
  if (shell.window) gtk_window_present(shell.window);
}

void onActivate(GApplication*, gpointer) {
  if (shell.window) gtk_window_present(shell.window);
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

// The window's close asks the page first, so that it writes what it has not
// yet stored (its unload handlers run); the page's "close" then ends the
// program. A page that no longer answers, or that is being loaded again
// after a crash, is not waited for: the program ends with what the page
// stored.
// With unsaved changes of the site, the page asks the user first (its
// "close" event) and closes the window itself once answered.
gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer view) {
  if (front.pageCrashes.pageDown || !webkit_web_view_get_is_web_process_responsive(WEBKIT_WEB_VIEW(view)))
    return FALSE;
  if (front.closeAsked()) return TRUE;
  webkit_web_view_try_close(WEBKIT_WEB_VIEW(view));
  return TRUE;
}

// The program's own message box, titled as the program, modal to `parent`
// where there is one.
void showMessage(GtkWindow* parent, std::string_view text) {
  const std::string shown(text);
  GtkWidget* box = gtk_message_dialog_new(parent, parent ? GTK_DIALOG_MODAL : GtkDialogFlags{}, GTK_MESSAGE_ERROR,
                                          GTK_BUTTONS_OK, "%s", shown.c_str());
  gtk_window_set_title(GTK_WINDOW(box), std::string(app::kProductName).c_str());
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

std::string startPage() { return pageOrigin() + "/" + std::string(app::kStartPage); }

// A page given up after its crashes: told, then the program ends (from the
// main loop, outside the web view's signal).
gboolean giveUpPage(gpointer) {
  const std::string text(kPageGivenUpText);
  std::fprintf(stderr, "%s\n", text.c_str());
  showMessage(shell.window, text);
  shell.status = 1;
  if (shell.window) gtk_widget_destroy(GTK_WIDGET(shell.window));
  return G_SOURCE_REMOVE;
}

// The page's process died: the page is loaded again, and starts from what
// it stored, as at any start (WebKit keeps the stored data in its network
// process, which lives on); the page asks at its start whether it follows a
// crash, and tells the user so. The program's own ending of the process is
// no crash.
void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  if (front.pageCrashed(CrashClock::now()) == CrashAnswer::reload) {
    webkit_web_view_load_uri(view, startPage().c_str());
    return;
  }
  g_idle_add(giveUpPage, nullptr);
}

}  // namespace
}  // namespace vostrel

namespace vostrel {
namespace {

// One program per user, that is per data folder: the first start holds a
// lock on a file in it for its whole life, and listens on a socket beside
// it, through which a second start hands over its files (none: the wish to
// see the window). Both ends check that the other is the same user. The
// second start then ends; when it cannot hand over (the first does not
// answer), it tries the session bus where there is one, and otherwise says
// that the program runs already and ends.
std::string instanceSocketPath(const std::string& dataDir) { return dataDir + "/instance.socket"; }

std::optional<sockaddr_un> socketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool peerIsSameUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == getuid();
}

void setTimeouts(int socket, int seconds) {
  const timeval limit{seconds, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool sendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

gboolean onHandOverKnock(gint listener, GIOCondition, gpointer) {
  const int peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0) return G_SOURCE_CONTINUE;
  if (!peerIsSameUser(peer)) {
    close(peer);
    return G_SOURCE_CONTINUE;
  }
  setTimeouts(peer, 5);
  std::string text;
  char chunk[65536];
  ssize_t got = 0;
  while (text.size() <= kHandOverLimit && ((got = recv(peer, chunk, sizeof chunk, 0)) > 0 || (got < 0 && errno == EINTR)))
    if (got > 0) text.append(chunk, static_cast<std::size_t>(got));
  if (got == 0 && text.size() <= kHandOverLimit) {
    sendAll(peer, "ok");
    for (const std::string& path : handOverFiles(text)) front.fileGiven(path);
    if (shell.window) gtk_window_present(shell.window);
  }
  close(peer);
  return G_SOURCE_CONTINUE;
}

// Listens for second starts; nothing when the socket cannot be made (they
// are then told that the program runs already).
void listenForHandOvers(const std::string& path) {
  const auto address = socketAddress(path);
  if (!address) return;
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener < 0) return;
  unlink(path.c_str());  // left by a program that ended without removing it: the lock is ours
  if (bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 || chmod(path.c_str(), 0600) != 0 ||
      listen(listener, 8) != 0) {
    close(listener);
    return;
  }
  g_unix_fd_add(listener, G_IO_IN, onHandOverKnock, nullptr);
}

HandOver handOverBySocket(const std::string& path, const std::string& payload) {
  const auto address = socketAddress(path);
  if (!address) return HandOver::unanswered;
  const int first = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (first < 0) return HandOver::unanswered;
  if (connect(first, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    close(first);
    return HandOver::nobody;
  }
  setTimeouts(first, 10);
  bool taken = peerIsSameUser(first) && sendAll(first, payload) && shutdown(first, SHUT_WR) == 0;
  char reply[2] = {};
  ssize_t got = 0;
  while (taken && (got = recv(first, reply, sizeof reply, MSG_WAITALL)) < 0 && errno == EINTR) {
  }
  taken = taken && got == 2 && reply[0] == 'o' && reply[1] == 'k';
  close(first);
  return taken ? HandOver::taken : HandOver::unanswered;
}

// Takes the data folder for this start (claimDataFolder), or hands its
// files to the program that has it.
Claim takeDataFolder(const std::string& dataDir, const std::vector<std::string>& files, int& lock) {
  g_mkdir_with_parents(dataDir.c_str(), 0700);
  const int fd = open((dataDir + "/instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Claim::ours;
  const std::string payload = handOverText(files), socketPath = instanceSocketPath(dataDir);
  bool locked = false;
  const Claim claim = vostrel::claimDataFolder(
      [fd, &locked] {
        locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (locked) return LockTry::taken;
        return errno == EWOULDBLOCK || errno == EINTR ? LockTry::held : LockTry::none;
      },
      [&] { return handOverBySocket(socketPath, payload); }, [] { g_usleep(100 * 1000); });
  if (locked) lock = fd;
  else close(fd);
  return claim;
}

// GTK's own texts (the file dialogs with their sidebar, the question before
// a file is replaced, the print dialog) in Russian, as the rest of the
// program, whatever the system's language. Translations are not looked up
// at all in the "C" locale, so there the messages take its UTF-8 form.
void speakRussian() {
  g_setenv("LANGUAGE", "ru", TRUE);
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const gchar* value = g_getenv(name);
    if (!value || !*value) continue;
    if (g_strcmp0(value, "C") != 0 && g_strcmp0(value, "POSIX") != 0) return;
    g_setenv(name, "C.UTF-8", TRUE);
    return;
  }
  g_setenv("LC_MESSAGES", "C.UTF-8", TRUE);
}

// Without a GPU (no render node) the only GL there is is Mesa's software
// one, on which the web view's GPU painting spends tens of milliseconds on
// each of the first frames (compiling its shaders, then drawing them on the
// CPU all the same); its CPU painting draws them in a few. A choice made in
// the environment stays.
void paintWithoutGpuOnCpu() {
  bool renderNode = false;
  if (GDir* dri = g_dir_open("/dev/dri", 0, nullptr)) {
    while (const gchar* name = g_dir_read_name(dri)) renderNode = renderNode || g_str_has_prefix(name, "renderD");
    g_dir_close(dri);
  }
  if (!renderNode) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

}  // namespace
}  // namespace vostrel

int main(int argc, char** argv) {
  using namespace vostrel;
  speakRussian();
  paintWithoutGpuOnCpu();
  if (!gtk_init_check(&argc, &argv)) fatal("cannot open the display");
  // A file that outgrows the system's size limit fails its write (and is
  // reported) rather than ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // `vostrel FILE`: the page takes the file once it has started.
  std::vector<std::string> given;
  for (int i = 1; i < argc; ++i) {
    GFile* file = g_file_new_for_commandline_arg(argv[i]);
    if (gchar* path = g_file_get_path(file)) {
      given.emplace_back(path);
      g_free(path);
    }
    g_object_unref(file);
  }
  // Persistent web data (the page's key-value store among it) lives per user
  // in a folder named after the application identifier.
  const std::string dataDir = appDir(g_get_user_data_dir());
  const std::string cacheDir = appDir(g_get_user_cache_dir());

  // One program per user (see takeDataFolder), and on the session bus,
  // where there is one, the one the desktop hands files to. Under a
  // WebDriver each start runs on its own, in the folders the driver gives it.
  const bool automated = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  int lock = -1;
  const Claim claim = automated ? Claim::ours : takeDataFolder(dataDir, given, lock);
  if (claim == Claim::handedOver) return 0;
  GApplication* unique = g_application_new(std::string(app::kIdentifier).c_str(), G_APPLICATION_HANDLES_OPEN);
  g_signal_connect(unique, "open", G_CALLBACK(onOpenFiles), nullptr);
  g_signal_connect(unique, "activate", G_CALLBACK(onActivate), nullptr);
  if (!automated && g_application_register(unique, nullptr, nullptr) && g_application_get_is_remote(unique)) {
    std::vector<GFile*> files;
    for (const std::string& path : given) files.push_back(g_file_new_for_path(path.c_str()));
    if (files.empty()) g_application_activate(unique);
    else g_application_open(unique, files.data(), static_cast<gint>(files.size()), "");
    g_application_quit(unique);
    for (GFile* f : files) g_object_unref(f);
    // Sends what waits on the bus before the process ends.
    if (GDBusConnection* bus = g_application_get_dbus_connection(unique)) g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_object_unref(unique);
    return 0;
  }
  if (claim == Claim::held) {
    const std::string text(kAlreadyRunningText);
    std::fprintf(stderr, "%s\n", text.c_str());
    showMessage(nullptr, text);
    return 1;
  }
  if (lock >= 0) listenForHandOvers(instanceSocketPath(dataDir));
  front.startWith(std::move(given));
  g_set_prgname(std::string(app::kIdentifier).c_str());
  g_set_application_name(std::string(app::kProductName).c_str());

  front.useDataFolder(std::filesystem::path(dataDir));
  if (const gchar* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) front.documentsFolder = documents;
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", dataDir.c_str(), "base-cache-directory", cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);

  const std::string scheme(app::kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), servePage, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());

  // The bridge object in the page's own world; the relay, and with it the
  // only way to the native side, in the shell's own world.
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string bridge(kBridgeScript), relay = relayScript(pageOrigin()), world(kRelayWorld);
  WebKitUserScript* script = webkit_user_script_new(bridge.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  script = webkit_user_script_new_for_world(relay.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), nullptr,
                                            nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  const std::string handlerName(app::kBridgeName);
  g_signal_connect(content, ("script-message-with-reply-received::" + handlerName).c_str(),
                   G_CALLBACK(onScriptMessage), nullptr);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, handlerName.c_str(),
                                                                               world.c_str()))
    fatal("cannot register the page bridge");

  // WebKit opens its remote inspector, and with it automation, only when
  // started by a WebDriver; otherwise the view is an ordinary one.
  const bool automation = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "is-controlled-by-automation", automation, nullptr));
  if (!view) fatal("cannot create the web view");
  shell.view = WEBKIT_WEB_VIEW(view);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(onDragDataReceived), nullptr);
  g_signal_connect(view, "drag-drop", G_CALLBACK(onDragDrop), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), nullptr);
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), view);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!window) fatal("cannot create the main window");
  gtk_widget_set_name(window, std::string(app::kWindowLabel).c_str());
  gtk_window_set_title(GTK_WINDOW(window), std::string(app::kWindowTitle).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), app::kWindowWidth, app::kWindowHeight);
  shell.window = GTK_WINDOW(window);
  // Gone with the window, which a close may destroy while a message box waits.
  g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&shell.window));
  shell.windowStyle = gtk_css_provider_new();
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(shell.windowStyle),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  paintTheme(front.theme());
  gtk_container_add(GTK_CONTAINER(window), view);
  setWindowIcon(GTK_WINDOW(window));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), view);
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), nullptr);
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(onRunFileChooser), window);
  // The page closing itself (after the window's close was asked, or a
  // WebDriver ending its session) closes the program.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);

  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), startPage().c_str());
  gtk_widget_show_all(window);
  gtk_main();
  return shell.status;
}
