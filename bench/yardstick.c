/* The yardstick: the least a program can do to patch each named map and print
 * the same lines. stat, open, pwrite and close per name; no checks beyond them.
 * Built with -DPLAIN_CALLS it makes the six plain calls a careful program
 * makes without holding anything: stat, access, open, fstat, pwrite, close.
 * Built with -DSAFETY_CALLS it makes the calls the tool makes for its safety
 * rules instead, and in the same form: the entry held without following a
 * last link (O_PATH) and its fstat, the open of that same entry for writing
 * through /proc/self/fd, held once a run, and the hold closed after it.
 * BANNER, the tool's own, comes from the build. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv) {
  fputs(BANNER, stdout);
  printf("----------\\..........\n\n");
#ifdef SAFETY_CALLS
  int descriptors = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
  for (int i = 1; i < argc; ++i) {
    char name[4096];
    size_t n = strlen(argv[i]);
    if (n >= sizeof name)
      n = sizeof name - 1;
    for (size_t k = 0; k < n; ++k)
      name[k] = (argv[i][k] >= 'a' && argv[i][k] <= 'z') ? (char)(argv[i][k] - 32) : argv[i][k];
    name[n] = '\0';
    printf("Working on file %s : ", name);
    struct stat st;
    int fd;
#if defined(SAFETY_CALLS)
    char pinned[16];
    int pin = open(argv[i], O_PATH | O_NOFOLLOW | O_CLOEXEC);
    snprintf(pinned, sizeof pinned, "%d", pin);
    if (pin < 0 || fstat(pin, &st) != 0) {
      printf("failed, file not found\n");
    } else if ((fd = openat(descriptors, pinned, O_WRONLY | O_NOCTTY | O_CLOEXEC)) < 0) {
#elif defined(PLAIN_CALLS)
    if (stat(argv[i], &st) != 0) {
      printf("failed, file not found\n");
    } else if (access(argv[i], W_OK) != 0) {
      printf("failed, no write permission\n");
    } else if ((fd = open(argv[i], O_WRONLY)) < 0 || fstat(fd, &st) != 0) {
#else
    if (stat(argv[i], &st) != 0) {
      printf("failed, file not found\n");
    } else if ((fd = open(argv[i], O_WRONLY)) < 0) {
#endif
      printf("failed, cannot open the file \n");
    } else {
      printf(pwrite(fd, "\x2a", 1, 4) == 1 ? "succeed\n" : "failed\n");
      close(fd);
    }
#ifdef SAFETY_CALLS
    if (pin >= 0)
      close(pin);
#endif
  }
  return 0;
}
