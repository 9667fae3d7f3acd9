/* Counts the pictures a process presents, from outside it: loaded with
 * LD_PRELOAD, it wraps glXSwapBuffers and eglSwapBuffers, reads the back
 * buffer back just before each swap and hashes it. A swap whose picture
 * differs from that drawable's last one is a new picture; a swap that shows
 * the same picture again (a window presented with nothing changed) is not.
 * The counts of every drawable are summed and written, after each swap, to
 * the file HALCYONITE_PICTURES_FILE names, as "<swaps> <pictures>\n".
 *
 * The readback costs the measured process a copy of each frame, the same
 * for any theme drawn at the same size, so app_frame_pairs.py's ratios
 * carry it on both sides. A measurement tool, never linked into the
 * application. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef unsigned int GLenum;
typedef int GLint;
typedef int GLsizei;
typedef unsigned long XID;
typedef void Display;
typedef void* EGLDisplay;
typedef void* EGLSurface;
typedef unsigned int EGLBoolean;
typedef int EGLint;

#define GL_FRAMEBUFFER_BINDING 0x8CA6
#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_READ_FRAMEBUFFER_BINDING 0x8CAA
#define GL_READ_BUFFER 0x0C02
#define GL_BACK 0x0405
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_PACK_ROW_LENGTH 0x0D02
#define GL_PIXEL_PACK_BUFFER 0x88EB
#define GL_PIXEL_PACK_BUFFER_BINDING 0x88ED
#define GL_BGRA 0x80E1
#define GL_UNSIGNED_BYTE 0x1401
#define GLX_WIDTH 0x801D
#define GLX_HEIGHT 0x801E
#define EGL_WIDTH 0x3057
#define EGL_HEIGHT 0x3056

typedef void (*GetIntegerv)(GLenum, GLint*);
typedef void (*BindFramebuffer)(GLenum, unsigned);
typedef void (*ReadBuffer)(GLenum);
typedef void (*PixelStorei)(GLenum, GLint);
typedef void (*BindBuffer)(GLenum, unsigned);
typedef void (*ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
typedef void* (*GetProcAddress)(const char*);

static struct {
    GetIntegerv getIntegerv;
    BindFramebuffer bindFramebuffer;
    ReadBuffer readBuffer;
    PixelStorei pixelStorei;
    BindBuffer bindBuffer;
    ReadPixels readPixels;
} gl;

enum { kDrawables = 16 };
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static struct {
    uintptr_t drawable;
    uint64_t hash;
} last[kDrawables];
static unsigned long long swaps, pictures;
static unsigned char* pixels;
static size_t pixelBytes;

static void* resolve(GetProcAddress getProc, const char* name)
{
    void* found = getProc ? getProc(name) : NULL;
    return found ? found : dlsym(RTLD_DEFAULT, name);
}

static int loadGl(GetProcAddress getProc)
{
    if (gl.readPixels)
        return 1;
    gl.getIntegerv = (GetIntegerv)resolve(getProc, "glGetIntegerv");
    gl.bindFramebuffer = (BindFramebuffer)resolve(getProc, "glBindFramebuffer");
    gl.readBuffer = (ReadBuffer)resolve(getProc, "glReadBuffer");
    gl.pixelStorei = (PixelStorei)resolve(getProc, "glPixelStorei");
    gl.bindBuffer = (BindBuffer)resolve(getProc, "glBindBuffer");
    gl.readPixels = (ReadPixels)resolve(getProc, "glReadPixels");
    return gl.getIntegerv && gl.bindFramebuffer && gl.readBuffer && gl.pixelStorei && gl.bindBuffer
        && gl.readPixels;
}

/* 64-bit words, multiply and rotate: a few cycles a word. */
static uint64_t hashOf(const unsigned char* bytes, size_t size)
{
    uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
    size_t words = size / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t w;
        memcpy(&w, bytes + 8 * i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h = (h << 29) | (h >> 35);
    }
    return h;
}

static void writeCounts(void)
{
    const char* path = getenv("HALCYONITE_PICTURES_FILE");
    if (!path)
        return;
    char line[64];
    int length = snprintf(line, sizeof line, "%llu %llu\n", swaps, pictures);
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.new", path);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (write(fd, line, (size_t)length) == length)
        rename(temporary, path);
    close(fd);
}

/* Reads the back buffer the swap is about to show and counts it. */
static void count(uintptr_t drawable, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    pthread_mutex_lock(&lock);
    size_t size = (size_t)width * (size_t)height * 4;
    if (size > pixelBytes) {
        free(pixels);
        pixels = malloc(size);
        pixelBytes = pixels ? size : 0;
    }
    if (pixels) {
        GLint framebuffer = 0, readBuffer = 0, alignment = 4, rowLength = 0, packBuffer = 0;
        gl.getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
        gl.getIntegerv(GL_READ_BUFFER, &readBuffer);
        gl.getIntegerv(GL_PACK_ALIGNMENT, &alignment);
        gl.getIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        gl.getIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl.readBuffer(GL_BACK);
        gl.pixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.pixelStorei(GL_PACK_ROW_LENGTH, 0);
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        gl.readPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, (unsigned)packBuffer);
        gl.pixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        gl.pixelStorei(GL_PACK_ALIGNMENT, alignment);
        gl.readBuffer((GLenum)readBuffer);
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, (unsigned)framebuffer);
        uint64_t hash = hashOf(pixels, size);
        int slot = -1;
        for (int i = 0; i < kDrawables && slot < 0; ++i)
            if (last[i].drawable == drawable || last[i].drawable == 0)
                slot = i;
        if (slot < 0)
            slot = (int)(drawable % kDrawables);
        ++swaps;
        if (last[slot].drawable != drawable || last[slot].hash != hash)
            ++pictures;
        last[slot].drawable = drawable;
        last[slot].hash = hash;
        writeCounts();
    }
    pthread_mutex_unlock(&lock);
}

void glXSwapBuffers(Display* display, XID drawable)
{
    static void (*real)(Display*, XID);
    static void (*queryDrawable)(Display*, XID, int, unsigned*);
    static GetProcAddress getProc;
    if (!real) {
        real = (void (*)(Display*, XID))dlsym(RTLD_NEXT, "glXSwapBuffers");
        queryDrawable = (void (*)(Display*, XID, int, unsigned*))dlsym(RTLD_NEXT, "glXQueryDrawable");
        getProc = (GetProcAddress)dlsym(RTLD_NEXT, "glXGetProcAddressARB");
    }
    if (queryDrawable && loadGl(getProc)) {
        unsigned width = 0, height = 0;
        queryDrawable(display, drawable, GLX_WIDTH, &width);
        queryDrawable(display, drawable, GLX_HEIGHT, &height);
        count((uintptr_t)drawable, (int)width, (int)height);
    }
    real(display, drawable);
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    static EGLBoolean (*real)(EGLDisplay, EGLSurface);
    static EGLBoolean (*querySurface)(EGLDisplay, EGLSurface, EGLint, EGLint*);
    static GetProcAddress getProc;
    if (!real) {
        real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, "eglSwapBuffers");
        querySurface = (EGLBoolean(*)(EGLDisplay, EGLSurface, EGLint, EGLint*))dlsym(RTLD_NEXT, "eglQuerySurface");
        getProc = (GetProcAddress)dlsym(RTLD_NEXT, "eglGetProcAddress");
    }
    if (querySurface && loadGl(getProc)) {
        EGLint width = 0, height = 0;
        querySurface(display, surface, EGL_WIDTH, &width);
        querySurface(display, surface, EGL_HEIGHT, &height);
        count((uintptr_t)surface, width, height);
    }
    return real(display, surface);
}
