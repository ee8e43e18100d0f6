/* xprobe: starts a program and measures it on the X display.
 *
 *   xprobe [options] CLASS -- COMMAND [ARG...]
 *
 * Starts COMMAND and waits for the MapNotify of its first window whose WM_CLASS (name or class)
 * is CLASS. The clock runs from just before the exec; the process's CPU time is read from /proc
 * at the moment the map arrives: the sum over its threads, those that have ended included (their
 * times are sampled every millisecond until the map, and kept). Then, as the options ask:
 *   --idle SECONDS    waits that long after the map, then reads the memory and the CPU time
 *                     used so far from /proc, and the bytes of the pixmaps the program keeps
 *                     in the X server (X-Resource)
 *   --instances N     starts N instances, each once the one before has mapped, and reports the
 *                     memory of all of them together (after --idle)
 *   --moves N         moves the window N times, one step every 10 ms, and reports the CPU time
 *                     that the program spent on them
 *   --resizes N       the same with sizes: the bottom-right corner in by 4 pixels a step and out
 *                     again
 * Every instance is ended (SIGTERM) before xprobe exits. One line of KEY=VALUE pairs per figure
 * goes to standard output; times are milliseconds, memory is kB.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_INSTANCES 16
#define MAX_TASKS 512
#define SAMPLE_MS 1
#define MAP_TIMEOUT_MS 30000
#define STEP_MS 10
#define SETTLE_MS 300

struct options {
  const char* wm_class;
  char** command;
  double idle_s;
  int instances;
  int moves;
  int resizes;
};

struct instance {
  pid_t pid;
  Window window;
  double map_ms;
  double cpu_ms;
};

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  struct timespec ts = {(time_t)(ms / 1e3), (long)((ms - (time_t)(ms / 1e3) * 1e3) * 1e6)};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

static void die(const char* message) {
  fprintf(stderr, "xprobe: %s\n", message);
  exit(2);
}

/* The last CPU time seen of each thread of the programs started, so that a thread that has
 * ended still counts. */
static struct {
  pid_t pid, tid;
  unsigned long long ns;
} tasks_seen[MAX_TASKS];
static int tasks_count;

static void note_task(pid_t pid, pid_t tid, unsigned long long ns) {
  for (int i = 0; i < tasks_count; ++i) {
    if (tasks_seen[i].pid == pid && tasks_seen[i].tid == tid) {
      tasks_seen[i].ns = ns;
      return;
    }
  }
  if (tasks_count < MAX_TASKS) {
    tasks_seen[tasks_count].pid = pid;
    tasks_seen[tasks_count].tid = tid;
    tasks_seen[tasks_count++].ns = ns;
  }
}

/* The CPU time of every thread of `pid`, from the schedstat of those running now and the last
 * one seen of those that have ended. */
static double cpu_ms(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (tasks == NULL) return -1;
  struct dirent* entry;
  while ((entry = readdir(tasks)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    char stat_path[320];
    snprintf(stat_path, sizeof stat_path, "/proc/%d/task/%s/schedstat", (int)pid, entry->d_name);
    FILE* file = fopen(stat_path, "r");
    if (file == NULL) continue;
    unsigned long long ns = 0;
    if (fscanf(file, "%llu", &ns) == 1) note_task(pid, (pid_t)atoi(entry->d_name), ns);
    fclose(file);
  }
  closedir(tasks);
  double total_ns = 0;
  for (int i = 0; i < tasks_count; ++i) {
    if (tasks_seen[i].pid == pid) total_ns += (double)tasks_seen[i].ns;
  }
  return total_ns / 1e6;
}

/* The value in kB of the line "KEY: value kB" of a /proc file, or -1. */
static long proc_kb(pid_t pid, const char* file_name, const char* key) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, file_name);
  FILE* file = fopen(path, "r");
  if (file == NULL) return -1;
  long value = -1;
  const size_t key_length = strlen(key);
  while (fgets(line, sizeof line, file) != NULL) {
    if (strncmp(line, key, key_length) == 0 && line[key_length] == ':') {
      value = strtol(line + key_length + 1, NULL, 10);
      break;
    }
  }
  fclose(file);
  return value;
}

/* Waits until the process has used no CPU for SETTLE_MS. */
static void wait_idle(pid_t pid) {
  double last = cpu_ms(pid);
  for (;;) {
    sleep_ms(SETTLE_MS);
    const double current = cpu_ms(pid);
    if (current - last < 0.05) return;
    last = current;
  }
}

static int ignore_x_error(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

static int has_class(Display* display, Window window, const char* wm_class) {
  XClassHint hint = {NULL, NULL};
  if (!XGetClassHint(display, window, &hint)) return 0;
  const int match = (hint.res_name && strcmp(hint.res_name, wm_class) == 0) ||
                    (hint.res_class && strcmp(hint.res_class, wm_class) == 0);
  XFree(hint.res_name);
  XFree(hint.res_class);
  return match;
}

/* The next event, or 0 when none came within `timeout_ms`. */
static int next_event(Display* display, XEvent* event, double timeout_ms) {
  const double deadline = now_ms() + timeout_ms;
  while (XPending(display) == 0) {
    const double left = deadline - now_ms();
    if (left <= 0) return 0;
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, (int)left + 1);
  }
  XNextEvent(display, event);
  return 1;
}

/* Starts the command and waits for the map of its window of the class. */
static struct instance launch(Display* display, const struct options* options) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  while (XPending(display)) {
    XEvent stale;
    XNextEvent(display, &stale);
  }

  struct instance started = {0, 0, 0, 0};
  const double start = now_ms();
  started.pid = fork();
  if (started.pid < 0) die("fork failed");
  if (started.pid == 0) {
    execvp(options->command[0], options->command);
    _exit(127);
  }

  XEvent event;
  const double deadline = start + MAP_TIMEOUT_MS;
  while (now_ms() < deadline) {
    if (!next_event(display, &event, SAMPLE_MS)) {
      cpu_ms(started.pid); /* keeps the times of threads that end before the map */
      continue;
    }
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      const Window window = event.xcreatewindow.window;
      XSelectInput(display, window, StructureNotifyMask);
      /* A window mapped before the selection took effect is taken as mapped now. */
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, window, &attributes) &&
          attributes.map_state != IsUnmapped && has_class(display, window, options->wm_class)) {
        started.map_ms = now_ms() - start;
        started.cpu_ms = cpu_ms(started.pid);
        started.window = window;
        fprintf(stderr, "xprobe: window 0x%lx was mapped before it was watched\n", window);
        break;
      }
    } else if (event.type == MapNotify && event.xmap.event == event.xmap.window) {
      const double mapped = now_ms() - start;
      const double cpu = cpu_ms(started.pid);
      if (has_class(display, event.xmap.window, options->wm_class)) {
        started.map_ms = mapped;
        started.cpu_ms = cpu;
        started.window = event.xmap.window;
        break;
      }
    }
  }
  XSelectInput(display, root, NoEventMask);
  if (started.window == 0) {
    kill(started.pid, SIGTERM);
    die("no window of the class was mapped in time");
  }
  return started;
}

static void window_geometry(Display* display, Window window, int* width, int* height) {
  Window root;
  int x, y;
  unsigned int w = 0, h = 0, border, depth;
  XGetGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth);
  *width = (int)w;
  *height = (int)h;
}

/* Waits for the window's next ConfigureNotify, up to a second. */
static void wait_configure(Display* display, Window window) {
  XEvent event;
  const double deadline = now_ms() + 1000;
  while (now_ms() < deadline && next_event(display, &event, deadline - now_ms())) {
    if (event.type == ConfigureNotify && event.xconfigure.window == window) return;
  }
}

/* Moves or resizes the window `steps` times, paced like a drag; returns the CPU time the
 * program spent. */
static double drive(Display* display, const struct instance* target, int steps, int resize) {
  int width, height;
  window_geometry(display, target->window, &width, &height);
  XSelectInput(display, target->window, StructureNotifyMask);
  wait_idle(target->pid);
  const double before = cpu_ms(target->pid);
  for (int i = 1; i <= steps; ++i) {
    /* There and back: out to the middle step, then the same way home. */
    const int k = i <= steps / 2 ? i : steps - i;
    if (resize) {
      XResizeWindow(display, target->window, (unsigned)(width - 4 * k), (unsigned)(height - 4 * k));
    } else {
      XMoveWindow(display, target->window, 20 + 3 * k, 20 + 2 * k);
    }
    XFlush(display);
    wait_configure(display, target->window);
    sleep_ms(STEP_MS);
  }
  wait_idle(target->pid);
  return cpu_ms(target->pid) - before;
}

static void report_memory(Display* display, const struct instance* instances, int count) {
  long pss = 0, dirty = 0, clean = 0, hwm = 0;
  double cpu = 0;
  unsigned long pixmap_bytes = 0;
  for (int i = 0; i < count; ++i) {
    unsigned long bytes = 0;
    if (XResQueryClientPixmapBytes(display, instances[i].window, &bytes)) pixmap_bytes += bytes;
    cpu += cpu_ms(instances[i].pid);
    pss += proc_kb(instances[i].pid, "smaps_rollup", "Pss");
    dirty += proc_kb(instances[i].pid, "smaps_rollup", "Private_Dirty");
    clean += proc_kb(instances[i].pid, "smaps_rollup", "Private_Clean");
    hwm += proc_kb(instances[i].pid, "status", "VmHWM");
  }
  printf(
      "instances=%d pss_kb=%ld private_dirty_kb=%ld private_clean_kb=%ld hwm_kb=%ld cpu_ms=%.2f "
      "x_pixmap_kb=%lu\n",
      count, pss, dirty, clean, hwm, cpu, pixmap_bytes / 1024);
}

static void end_all(struct instance* instances, int count) {
  for (int i = 0; i < count; ++i) kill(instances[i].pid, SIGTERM);
  for (int i = 0; i < count; ++i) {
    /* A program that ignores SIGTERM gets SIGKILL after two seconds. */
    for (int tries = 0; waitpid(instances[i].pid, NULL, WNOHANG) == 0; ++tries) {
      if (tries == 200) kill(instances[i].pid, SIGKILL);
      sleep_ms(10);
    }
  }
}

static struct options parse(int argc, char** argv) {
  struct options options = {NULL, NULL, 0, 1, 0, 0};
  int i = 1;
  for (; i < argc && strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    if (i + 1 >= argc) die("an option lacks its value");
    const char* value = argv[i + 1];
    if (strcmp(argv[i], "--idle") == 0)
      options.idle_s = atof(value);
    else if (strcmp(argv[i], "--instances") == 0)
      options.instances = atoi(value);
    else if (strcmp(argv[i], "--moves") == 0)
      options.moves = atoi(value);
    else if (strcmp(argv[i], "--resizes") == 0)
      options.resizes = atoi(value);
    else
      die("unknown option");
  }
  if (i + 2 >= argc || strcmp(argv[i + 1], "--") != 0) {
    die("usage: xprobe [--idle S] [--instances N] [--moves N] [--resizes N] CLASS -- COMMAND...");
  }
  options.wm_class = argv[i];
  options.command = argv + i + 2;
  if (options.instances < 1 || options.instances > MAX_INSTANCES) die("bad --instances");
  return options;
}

int main(int argc, char** argv) {
  const struct options options = parse(argc, argv);
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) die("cannot open the display");
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
  XSetErrorHandler(ignore_x_error);

  struct instance instances[MAX_INSTANCES];
  for (int i = 0; i < options.instances; ++i) {
    instances[i] = launch(display, &options);
    int width, height;
    window_geometry(display, instances[i].window, &width, &height);
    printf("instance=%d pid=%d window=0x%lx size=%dx%d map_ms=%.2f cpu_ms=%.2f\n", i + 1,
           (int)instances[i].pid, instances[i].window, width, height, instances[i].map_ms,
           instances[i].cpu_ms);
    fflush(stdout);
  }
  if (options.idle_s > 0) {
    sleep_ms(options.idle_s * 1e3);
    report_memory(display, instances, options.instances);
  }
  if (options.moves > 0) {
    printf("moves=%d cpu_ms=%.2f\n", options.moves,
           drive(display, &instances[0], options.moves, 0));
  }
  if (options.resizes > 0) {
    printf("resizes=%d cpu_ms=%.2f\n", options.resizes,
           drive(display, &instances[0], options.resizes, 1));
  }
  fflush(stdout);
  end_all(instances, options.instances);
  XCloseDisplay(display);
  return 0;
}
