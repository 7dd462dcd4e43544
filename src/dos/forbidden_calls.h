// Forced (-include) into every translation unit of the program and of the DOS
// stand-ins (src/program, src/dos): the calls that would reach past the
// stand-ins to the outside (raw stdio, iostreams and fstreams, ending the
// process, the environment, POSIX file calls) become compile errors whose
// message names what to use instead. A stand-in that implements one of these
// services is let through by its source file's compile definition in
// src/dos/CMakeLists.txt (PEMBOL_ALLOW_STDIO, PEMBOL_ALLOW_POSIX_FILES,
// PEMBOL_ALLOW_EXIT, PEMBOL_ALLOW_ENVIRONMENT); iostreams and fstreams never.
//
// The headers that declare these names are included first, so that their own
// declarations are read before the names are taken away; a later #include of
// them then reads nothing again.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// raw stdio: use dos_fopen, dos_fread, con_printf (dos/dosfile.h, dos/console.h).
// remove is not among them: it is the name of std::remove as well.
#ifndef PEMBOL_ALLOW_STDIO
#define printf(...) pembol_forbidden_stdio_call_printf__use_dos_fopen_or_con_printf(__VA_ARGS__)
// Only an opening parenthesis after the name sets off one of these macros. fprintf(stderr, "x")
// turns into a call of the long name, which nothing declares, so the compiler stops and prints
// that name. The group's guard is tested while this header is being read, before the source file's
// first line, so a #define inside the source comes too late to let it through.
#define fprintf(...) pembol_forbidden_stdio_call_fprintf__use_dos_fopen_or_con_printf(__VA_ARGS__)
// The v forms are listed by themselves because the preprocessor matches whole names: a macro for
// printf leaves vprintf alone, and for the same reason the fopen macro does not touch dos_fopen.
// sprintf, snprintf and sscanf are not in the list, as they work on memory and reach no stream.
#define vprintf(...) pembol_forbidden_stdio_call_vprintf__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define vfprintf(...) pembol_forbidden_stdio_call_vfprintf__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define dprintf(...) pembol_forbidden_stdio_call_dprintf__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define puts(...) pembol_forbidden_stdio_call_puts__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fputs(...) pembol_forbidden_stdio_call_fputs__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define putchar(...) pembol_forbidden_stdio_call_putchar__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fputc(...) pembol_forbidden_stdio_call_fputc__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define putc(...) pembol_forbidden_stdio_call_putc__use_dos_fopen_or_con_printf(__VA_ARGS__)
// The variadic parameter list also takes an empty call: getchar() becomes the long name followed
// by (), so calls with and without arguments end in the same kind of error.
#define getchar(...) pembol_forbidden_stdio_call_getchar__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define getc(...) pembol_forbidden_stdio_call_getc__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fgetc(...) pembol_forbidden_stdio_call_fgetc__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fgets(...) pembol_forbidden_stdio_call_fgets__use_dos_fopen_or_con_printf(__VA_ARGS__)
// C++14 dropped gets from the library, so <cstdio> may not declare it. A macro needs no
// declaration behind it, and a use still gets the message that names the replacement.
#define gets(...) pembol_forbidden_stdio_call_gets__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define ungetc(...) pembol_forbidden_stdio_call_ungetc__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define scanf(...) pembol_forbidden_stdio_call_scanf__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fscanf(...) pembol_forbidden_stdio_call_fscanf__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define vscanf(...) pembol_forbidden_stdio_call_vscanf__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define vfscanf(...) pembol_forbidden_stdio_call_vfscanf__use_dos_fopen_or_con_printf(__VA_ARGS__)
// Qualifying the name does not get round this: std::fopen(...) becomes std:: followed by the long
// name, which namespace std does not have.
#define fopen(...) pembol_forbidden_stdio_call_fopen__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define freopen(...) pembol_forbidden_stdio_call_freopen__use_dos_fopen_or_con_printf(__VA_ARGS__)
// This turns a POSIX descriptor into a stdio stream, and it belongs to the stdio group: a source
// file with only PEMBOL_ALLOW_POSIX_FILES defined may call open but still not fdopen.
#define fdopen(...) pembol_forbidden_stdio_call_fdopen__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fread(...) pembol_forbidden_stdio_call_fread__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fwrite(...) pembol_forbidden_stdio_call_fwrite__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fclose(...) pembol_forbidden_stdio_call_fclose__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fflush(...) pembol_forbidden_stdio_call_fflush__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fseek(...) pembol_forbidden_stdio_call_fseek__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fseeko(...) pembol_forbidden_stdio_call_fseeko__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define ftell(...) pembol_forbidden_stdio_call_ftell__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define ftello(...) pembol_forbidden_stdio_call_ftello__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define rewind(...) pembol_forbidden_stdio_call_rewind__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fgetpos(...) pembol_forbidden_stdio_call_fgetpos__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define fsetpos(...) pembol_forbidden_stdio_call_fsetpos__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define feof(...) pembol_forbidden_stdio_call_feof__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define ferror(...) pembol_forbidden_stdio_call_ferror__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define clearerr(...) pembol_forbidden_stdio_call_clearerr__use_dos_fopen_or_con_printf(__VA_ARGS__)
// The preprocessor knows no scopes, so a call written std::filesystem::rename(...) is replaced
// here as well.
#define rename(...) pembol_forbidden_stdio_call_rename__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define tmpfile(...) pembol_forbidden_stdio_call_tmpfile__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define tmpnam(...) pembol_forbidden_stdio_call_tmpnam__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define perror(...) pembol_forbidden_stdio_call_perror__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define setvbuf(...) pembol_forbidden_stdio_call_setvbuf__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define setbuf(...) pembol_forbidden_stdio_call_setbuf__use_dos_fopen_or_con_printf(__VA_ARGS__)
// popen starts another process and hands back a stdio stream to it, so it is held back with the
// stream calls, together with pclose, which ends it.
#define popen(...) pembol_forbidden_stdio_call_popen__use_dos_fopen_or_con_printf(__VA_ARGS__)
#define pclose(...) pembol_forbidden_stdio_call_pclose__use_dos_fopen_or_con_printf(__VA_ARGS__)
#endif  // PEMBOL_ALLOW_STDIO

// a POSIX file call: use the stand-ins of dos/dosfile.h and dos/dosdir.h
#ifndef PEMBOL_ALLOW_POSIX_FILES
#define open(...) pembol_forbidden_posix_call_open__use_the_dos_stand_ins(__VA_ARGS__)
// This group has its own guard: PEMBOL_ALLOW_STDIO alone frees fopen but leaves open and the calls
// below forbidden. Longer names that merely contain one of these, such as open_display, are
// separate tokens and stay as they are.
#define openat(...) pembol_forbidden_posix_call_openat__use_the_dos_stand_ins(__VA_ARGS__)
#define creat(...) pembol_forbidden_posix_call_creat__use_the_dos_stand_ins(__VA_ARGS__)
// Member calls are caught too. The stream classes declared their read and write members when
// <iostream> was read above, under the plain names, so a later in.read(p, n) looks for the long
// name and fails to compile.
#define read(...) pembol_forbidden_posix_call_read__use_the_dos_stand_ins(__VA_ARGS__)
#define write(...) pembol_forbidden_posix_call_write__use_the_dos_stand_ins(__VA_ARGS__)
#define close(...) pembol_forbidden_posix_call_close__use_the_dos_stand_ins(__VA_ARGS__)
#define lseek(...) pembol_forbidden_posix_call_lseek__use_the_dos_stand_ins(__VA_ARGS__)
#define pread(...) pembol_forbidden_posix_call_pread__use_the_dos_stand_ins(__VA_ARGS__)
#define pwrite(...) pembol_forbidden_posix_call_pwrite__use_the_dos_stand_ins(__VA_ARGS__)
#define unlink(...) pembol_forbidden_posix_call_unlink__use_the_dos_stand_ins(__VA_ARGS__)
#define unlinkat(...) pembol_forbidden_posix_call_unlinkat__use_the_dos_stand_ins(__VA_ARGS__)
#define opendir(...) pembol_forbidden_posix_call_opendir__use_the_dos_stand_ins(__VA_ARGS__)
// The directory calls are forbidden along with the file calls, both the form that starts from a
// path and this one, which starts from a descriptor.
#define fdopendir(...) pembol_forbidden_posix_call_fdopendir__use_the_dos_stand_ins(__VA_ARGS__)
#define readdir(...) pembol_forbidden_posix_call_readdir__use_the_dos_stand_ins(__VA_ARGS__)
#define closedir(...) pembol_forbidden_posix_call_closedir__use_the_dos_stand_ins(__VA_ARGS__)
// stat is both a function and a struct. Because the macro needs a parenthesis right after the
// name, a declaration such as struct stat st; still compiles, while stat(path, &st) does not. An
// object-like macro would break both.
#define stat(...) pembol_forbidden_posix_call_stat__use_the_dos_stand_ins(__VA_ARGS__)
#define fstat(...) pembol_forbidden_posix_call_fstat__use_the_dos_stand_ins(__VA_ARGS__)
#define lstat(...) pembol_forbidden_posix_call_lstat__use_the_dos_stand_ins(__VA_ARGS__)
#define fstatat(...) pembol_forbidden_posix_call_fstatat__use_the_dos_stand_ins(__VA_ARGS__)
#define access(...) pembol_forbidden_posix_call_access__use_the_dos_stand_ins(__VA_ARGS__)
#define faccessat(...) pembol_forbidden_posix_call_faccessat__use_the_dos_stand_ins(__VA_ARGS__)
#define mkdir(...) pembol_forbidden_posix_call_mkdir__use_the_dos_stand_ins(__VA_ARGS__)
#define rmdir(...) pembol_forbidden_posix_call_rmdir__use_the_dos_stand_ins(__VA_ARGS__)
#define truncate(...) pembol_forbidden_posix_call_truncate__use_the_dos_stand_ins(__VA_ARGS__)
#define ftruncate(...) pembol_forbidden_posix_call_ftruncate__use_the_dos_stand_ins(__VA_ARGS__)
#define dup(...) pembol_forbidden_posix_call_dup__use_the_dos_stand_ins(__VA_ARGS__)
#define dup2(...) pembol_forbidden_posix_call_dup2__use_the_dos_stand_ins(__VA_ARGS__)
#define fsync(...) pembol_forbidden_posix_call_fsync__use_the_dos_stand_ins(__VA_ARGS__)
#endif  // PEMBOL_ALLOW_POSIX_FILES

// ending the process: use dos_exit (dos/dosexit.h)
#ifndef PEMBOL_ALLOW_EXIT
#define exit(...) pembol_forbidden_exit_call_exit__use_dos_exit(__VA_ARGS__)
#define quick_exit(...) pembol_forbidden_exit_call_quick_exit__use_dos_exit(__VA_ARGS__)
// _Exit and _exit differ only in case and are two names to the preprocessor, so each needs its own
// line. Both end the process without running the functions registered with atexit.
#define _Exit(...) pembol_forbidden_exit_call__Exit__use_dos_exit(__VA_ARGS__)
#define _exit(...) pembol_forbidden_exit_call__exit__use_dos_exit(__VA_ARGS__)
#define abort(...) pembol_forbidden_exit_call_abort__use_dos_exit(__VA_ARGS__)
// Registering a function to run at exit is held back with the calls that end the process, so one
// guard, PEMBOL_ALLOW_EXIT, decides over both.
#define atexit(...) pembol_forbidden_exit_call_atexit__use_dos_exit(__VA_ARGS__)
#define at_quick_exit(...) pembol_forbidden_exit_call_at_quick_exit__use_dos_exit(__VA_ARGS__)
#endif  // PEMBOL_ALLOW_EXIT

// the environment: the program reads none
#ifndef PEMBOL_ALLOW_ENVIRONMENT
#define getenv(...) pembol_forbidden_getenv_call_getenv__the_program_reads_no_environment(__VA_ARGS__)
// A GNU extension that not every C library declares; the macro can be defined either way.
#define secure_getenv(...) pembol_forbidden_getenv_call_secure_getenv__the_program_reads_no_environment(__VA_ARGS__)
// Changing the environment is forbidden as well as reading it, under the same guard.
#define setenv(...) pembol_forbidden_getenv_call_setenv__the_program_reads_no_environment(__VA_ARGS__)
#define unsetenv(...) pembol_forbidden_getenv_call_unsetenv__the_program_reads_no_environment(__VA_ARGS__)
#define putenv(...) pembol_forbidden_getenv_call_putenv__the_program_reads_no_environment(__VA_ARGS__)
#endif  // PEMBOL_ALLOW_ENVIRONMENT

// iostream: the program writes and reads through the stand-ins only
#define cout pembol_forbidden_iostream_cout__use_the_dos_stand_ins
// These names stand for objects and are not called, so the macros take no parameter list and
// replace the name wherever it appears as a token, even as a local variable or a member. Other
// code has to keep clear of these names altogether.
#define cerr pembol_forbidden_iostream_cerr__use_the_dos_stand_ins
#define clog pembol_forbidden_iostream_clog__use_the_dos_stand_ins
#define cin pembol_forbidden_iostream_cin__use_the_dos_stand_ins
// The wide streams are separate objects with names of their own, so the four lines above do not
// cover them.
#define wcout pembol_forbidden_iostream_wcout__use_the_dos_stand_ins
#define wcerr pembol_forbidden_iostream_wcerr__use_the_dos_stand_ins
#define wclog pembol_forbidden_iostream_wclog__use_the_dos_stand_ins
#define wcin pembol_forbidden_iostream_wcin__use_the_dos_stand_ins

// fstream: the program writes and reads through the stand-ins only
#define ifstream pembol_forbidden_fstream_ifstream__use_the_dos_stand_ins
// Without a parameter list the type name is replaced in declarations, parameters and template
// arguments alike. The string streams are not listed, so building text in memory with
// std::ostringstream still works.
#define ofstream pembol_forbidden_fstream_ofstream__use_the_dos_stand_ins
// An #include <fstream> further on is not disturbed by this: a header name between angle brackets
// is not macro-expanded.
#define fstream pembol_forbidden_fstream_fstream__use_the_dos_stand_ins
// A filebuf can be attached to a plain std::ostream or std::istream, which would give file access
// without naming any fstream class.
#define filebuf pembol_forbidden_fstream_filebuf__use_the_dos_stand_ins
#define wifstream pembol_forbidden_fstream_wifstream__use_the_dos_stand_ins
#define wofstream pembol_forbidden_fstream_wofstream__use_the_dos_stand_ins
#define wfstream pembol_forbidden_fstream_wfstream__use_the_dos_stand_ins
#define wfilebuf pembol_forbidden_fstream_wfilebuf__use_the_dos_stand_ins
// std::ifstream is an alias of basic_ifstream<char>, so the templates are taken away too;
// otherwise the same type could be had by spelling it out.
#define basic_ifstream pembol_forbidden_fstream_basic_ifstream__use_the_dos_stand_ins
#define basic_ofstream pembol_forbidden_fstream_basic_ofstream__use_the_dos_stand_ins
#define basic_fstream pembol_forbidden_fstream_basic_fstream__use_the_dos_stand_ins
#define basic_filebuf pembol_forbidden_fstream_basic_filebuf__use_the_dos_stand_ins
