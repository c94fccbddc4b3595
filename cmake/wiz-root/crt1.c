/* The program's start for the Wiz's C library, glibc 2.3 under the old ARM
 * ABI: what its crt1.o and the start of its libc_nonshared.a gave a program.
 * That library's __libc_start_main(main, argc, argv, init, fini, rtld_fini,
 * stack_end) calls `init` before main and registers `fini` for exit; the
 * loader runs the constructors of the shared libraries (and the program's
 * preinit array), but leaves the program's own init and fini arrays to these
 * two. */

typedef void (*array_entry)(void);
extern array_entry __init_array_start[] __attribute__((visibility("hidden")));
extern array_entry __init_array_end[] __attribute__((visibility("hidden")));
extern array_entry __fini_array_start[] __attribute__((visibility("hidden")));
extern array_entry __fini_array_end[] __attribute__((visibility("hidden")));

/* The C library looks this up in the program to tell one built for glibc 2.1
 * and later (this value) from a glibc 2.0 program, which gets the old stdio
 * streams. */
const int _IO_stdin_used = 0x20001;

/* C++ registers the destructors of static objects under this handle; a
 * program's is null. */
void* __dso_handle __attribute__((visibility("hidden"))) = 0;

__attribute__((used)) static void run_init_array(void)
{
    for (array_entry* f = __init_array_start; f < __init_array_end; ++f)
        (*f)();
}

__attribute__((used)) static void run_fini_array(void)
{
    for (array_entry* f = __fini_array_end; f > __fini_array_start;)
        (*--f)();
}

/* The kernel starts here with argc at sp and argv above it, and the loader's
 * own fini in r0. The outermost frame has no return address; the three
 * arguments past the fourth go on the stack, leaving it 8-byte aligned. */
__attribute__((naked, noreturn)) void _start(void)
{
    __asm__ volatile(
        "mov fp, #0\n\t"
        "mov lr, #0\n\t"
        "ldr r1, [sp], #4\n\t"      /* argc */
        "mov r2, sp\n\t"            /* argv */
        "str r2, [sp, #-4]!\n\t"    /* stack_end */
        "str r0, [sp, #-4]!\n\t"    /* rtld_fini */
        "ldr ip, =run_fini_array\n\t"
        "str ip, [sp, #-4]!\n\t"    /* fini */
        "ldr r0, =main\n\t"
        "ldr r3, =run_init_array\n\t"
        "bl __libc_start_main\n\t"
        "bl abort\n\t"
        ".ltorg");
}
