/* A TCG plugin for qemu-arm that counts the guest instructions executed and
 * keeps the running total in a file, rewritten every 20 ms, so that a script
 * can take the count at any two moments:
 *
 *   qemu-arm -plugin ./count_instructions.so,out=FILE PROGRAM
 *
 * Each translated block adds its number of instructions to the total every
 * time it runs (an inline add, so counting costs little). The few
 * declarations of qemu's plugin interface it uses are written out here, as
 * its version 1 (qemu 7.2) defines them. */
#define _GNU_SOURCE 1
#include <inttypes.h>
#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <fcntl.h>

#define EXPORT __attribute__((visibility("default")))

typedef uint64_t qemu_plugin_id_t;
typedef struct {
    const char* target_name;
    struct {
        int min;
        int cur;
    } version;
    bool system_emulation;
    union {
        struct {
            int smp_vcpus;
            int max_vcpus;
        } system;
    };
} qemu_info_t;
struct qemu_plugin_tb;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb* tb, enum qemu_plugin_op op, void* ptr,
                                              uint64_t imm);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);

EXPORT int qemu_plugin_version = 1;

static uint64_t executed;   /* instructions so far (the program has one thread) */
static int out_fd = -1;

static void on_translation(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, qemu_plugin_tb_n_insns(tb));
}

/* Rewrites the total in place, a fixed-width line. */
static int write_total(void)
{
    char line[32];
    const int n = snprintf(line, sizeof line, "%20" PRIu64 "\n", __atomic_load_n(&executed, __ATOMIC_RELAXED));
    return pwrite(out_fd, line, (size_t)n, 0) == n;
}

static void at_exit(qemu_plugin_id_t id, void* unused)
{
    (void)id;
    (void)unused;
    write_total();
}

static void* keep_total(void* unused)
{
    (void)unused;
    for (;;) {
        if (!write_total())
            return NULL;
        const struct timespec pause = {0, 20000000};
        nanosleep(&pause, NULL);
    }
}

EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv)
{
    (void)info;
    for (int i = 0; i < argc; ++i)
        if (strncmp(argv[i], "out=", 4) == 0)
            out_fd = open(argv[i] + 4, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0) {
        fprintf(stderr, "count_instructions: give out=FILE\n");
        return -1;
    }
    pthread_t thread;
    if (pthread_create(&thread, NULL, keep_total, NULL) != 0)
        return -1;
    pthread_detach(thread);
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translation);
    qemu_plugin_register_atexit_cb(id, at_exit, NULL);
    return 0;
}
