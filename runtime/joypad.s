; Joypad polling with press detection. The frame interrupt polls the buttons at the start of
; every vertical blank, while a program runs too, so the held state is always the buttons' own:
; a button held when a screen closed and let go while the program ran is seen going up, and its
; next press counts. Presses collect in hJoyPressed until a screen takes them, so none is lost
; to a screen that was busy for a frame. Screens act on the press of a button, not while it is
; held, so a tool or a player gets one action per press.

	.module joypad
	.include "hardware.inc"
	.include "memory.inc"

	.globl NextPresses, DropPresses, FrameView
	.globl FrameInterrupt     ; for the runtime bench, which counts its cycles apart

	.area VBLANK_VECTOR (ABS)

; The frame interrupt: it may come between any two instructions of the interpreter, so it keeps
; every register, flags included (the interpreter's whole state is in BC, DE and H). About 90
; M-cycles a frame, the call included: half a percent of the CPU's time.
	.org VBLANK_VECTOR
	jp FrameInterrupt

	.area _CODE

FrameInterrupt:
	push af
	push bc
	call FrameView          ; first: the blank has only begun
	ld a,#P1_DPAD
	ldh (rP1),a
	; The matrix needs a few reads to settle after a select.
	ldh a,(rP1)
	ldh a,(rP1)
	cpl
	and #0x0F
	swap a
	ld b,a
	ld a,#P1_BUTTONS
	ldh (rP1),a
	ldh a,(rP1)
	ldh a,(rP1)
	ldh a,(rP1)
	ldh a,(rP1)
	cpl
	and #0x0F
	or b
	ld b,a                  ; B = the buttons down now (PAD_* bits)
	ld a,#P1_NONE
	ldh (rP1),a
	ldh a,(hJoyHeld)
	cpl
	and b
	ld c,a
	ldh a,(hJoyPressed)
	or c
	ldh (hJoyPressed),a
	ld a,b
	ldh (hJoyHeld),a
	ld a,#1
	ldh (hFramePolled),a
	pop bc
	pop af
	reti

; NextPresses: waits for the next frame's poll, then takes the buttons pressed since the last
; take. Leaves A = those buttons (PAD_* bits). The LCD must be on. Clobbers F, B.
NextPresses:
	xor a
	ldh (hFramePolled),a
1$:	halt                    ; interrupts are enabled: no halt bug, and the CPU rests
	ldh a,(hFramePolled)
	or a
	jr z,1$
	di
	ldh a,(hJoyPressed)
	ld b,a
	xor a
	ldh (hJoyPressed),a
	ei
	ld a,b
	ret

; DropPresses: forgets the presses not taken yet, for a screen that acts only on presses made
; while it shows. Clobbers A.
DropPresses:
	xor a
	ldh (hJoyPressed),a
	ret
