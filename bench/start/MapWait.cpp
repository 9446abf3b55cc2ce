// Starts a program and reports, in milliseconds from just before its exec, when a window of its
// process is first viewable on the X server (and, with --shaped, also has a shape of its own), then
// how much memory the process and its children hold once it has rested.
//
// Usage: lumbra_map_wait [--shaped] [--rest SECONDS] [--timeout SECONDS] -- PROGRAM [ARGS...]
// Prints "mapped_ms=N rss_kb=M processes=K" on success; exits 1 when no such window appeared.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr), &free);
    return r ? r->atom : XCB_NONE;
}

bool ownedBy(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom, pid_t pid) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr), &free);
    return r && xcb_get_property_value_length(r.get()) == 4 &&
           *static_cast<uint32_t*>(xcb_get_property_value(r.get())) == uint32_t(pid);
}

bool viewable(xcb_connection_t* c, xcb_window_t w) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> r(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &free);
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A shape the program set: an input shape narrower than the window itself (one rectangle covering it
// all is no shape), or a bounding shape. A window fitted to its island takes input everywhere, so
// without a compositor its shape shows only in the bounding one.
bool shaped(xcb_connection_t* c, xcb_window_t w) {
    std::unique_ptr<xcb_shape_query_extents_reply_t, decltype(&free)> extents(
        xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, w), nullptr), &free);
    if (extents && extents->bounding_shaped) return true;
    std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&free)> r(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, XCB_SHAPE_SK_INPUT), nullptr), &free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &free);
    if (!r || !g) return false;
    const int n = xcb_shape_get_rectangles_rectangles_length(r.get());
    if (n != 1) return true;
    const xcb_rectangle_t* rect = xcb_shape_get_rectangles_rectangles(r.get());
    return !(rect->x == 0 && rect->y == 0 && rect->width == g->width && rect->height == g->height);
}

// The window manager puts a managed window into a frame: look one level below the root's children.
bool found(xcb_connection_t* c, xcb_window_t parent, int depth, xcb_atom_t pidAtom, pid_t pid, bool needShape) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr), &free);
    if (!tree) return false;
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (ownedBy(c, kids[i], pidAtom, pid) && viewable(c, kids[i]) && (!needShape || shaped(c, kids[i])))
            return true;
        if (depth > 0 && found(c, kids[i], depth - 1, pidAtom, pid, needShape)) return true;
    }
    return false;
}

// A file of /proc read whole; empty once the process is gone.
std::string procFile(pid_t pid, const char* name) {
    std::string out;
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "re")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

long rssKb(pid_t pid) {
    const std::string status = procFile(pid, "status");
    const auto at = status.find("VmRSS:");
    return at == std::string::npos ? 0 : std::atol(status.c_str() + at + 6);
}

pid_t parentOf(pid_t pid) {
    const std::string stat = procFile(pid, "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    int ppid = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) return 0;
    return pid_t(ppid);
}

// The process and every descendant: resident kilobytes and how many processes.
std::pair<long, int> treeRss(pid_t root) {
    std::vector<pid_t> all;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d))
            if (const pid_t p = pid_t(std::atol(e->d_name)); p > 0) all.push_back(p);
        closedir(d);
    }
    long kb = 0;
    int count = 0;
    for (const pid_t p : all) {
        for (pid_t up = p; up > 1; up = parentOf(up)) {
            if (up != root) continue;
            kb += rssKb(p);
            ++count;
            break;
        }
    }
    return {kb, count};
}

} // namespace

int main(int argc, char** argv) {
    bool needShape = false;
    double rest = 3, timeout = 20;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--shaped"))
            needShape = true;
        else if (!std::strcmp(argv[i], "--rest") && i + 1 < argc)
            rest = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
            timeout = std::atof(argv[++i]);
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: %s [--shaped] [--rest S] [--timeout S] -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");

    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, argv[i + 1], nullptr, nullptr, argv + i + 1, environ) != 0) {
        std::perror("spawn");
        return 2;
    }
    bool seen = false;
    double mapped = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < timeout) {
        if (found(c, root, 1, pidAtom, pid, needShape)) {
            mapped = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            seen = true;
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    int status = 1;
    if (seen) {
        std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        const auto [kb, count] = treeRss(pid);
        std::printf("mapped_ms=%.1f rss_kb=%ld processes=%d\n", mapped, kb, count);
        status = 0;
    } else {
        std::fprintf(stderr, "no window of process %d appeared\n", int(pid));
    }
    kill(pid, SIGTERM);
    for (int t = 0; t < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++t)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    return status;
}
