; MCGABIOS.COM: makes a VGA BIOS answer the state information call (INT 10h
; AX = 1B00h) with the static functionality table of an MCGA, so that a
; program probing it on an emulated VGA takes the machine for the smaller
; PS/2's adapter: modes 00h-06h, 11h and 13h, none of the EGA's. Stays
; resident; everything else goes to the BIOS as before.

cpu 8086
bits 16
org 100h

Start:
        jmp     Install

OldVideo:       dd 0
; Bytes 0-2: one bit a mode, 00h-07h, 08h-0Fh, 10h-13h.
McgaModes:      db 7Fh, 00h, 0Ah
                times 13 db 0

Video:
        cmp     ax, 1B00h
        jne     .bios
        pushf
        call    far [cs:OldVideo]
        cmp     al, 1Bh
        jne     .done
        mov     word [es:di], McgaModes
        mov     [es:di+2], cs
.done:
        iret
.bios:
        jmp     far [cs:OldVideo]

Install:
        mov     ax, 3510h               ; DOS: get the vector of INT 10h
        int     21h
        mov     [OldVideo], bx
        mov     [OldVideo+2], es
        mov     dx, Video
        mov     ax, 2510h               ; DOS: set it
        int     21h
        mov     dx, Install + 15        ; keep the PSP and everything up to here
        mov     cl, 4
        shr     dx, cl
        mov     ax, 3100h               ; DOS: stay resident, exit code 0
        int     21h
