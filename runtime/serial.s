; The serial mirror of the program's output, sent behind the console: bytes wait in a ring in
; HRAM, and the serial interrupt, at the end of each transfer, starts the next one. A transfer
; on the internal clock takes 1,024 M-cycles and ends whether or not a partner is attached;
; the console needs about a fifth of that per byte, so the program runs on while the link port
; catches up.
;
; hSerialHead and hSerialTail count the bytes put in and taken out, modulo 256: the ring holds
; head - tail bytes, the next one at hSerialRing + (tail mod SERIAL_RING_SIZE). Only
; ProgramOutput moves the head and only the interrupt moves the tail. hSerialBusy is set when a
; transfer starts and cleared by the interrupt that finds the ring empty, so while it is clear
; nothing is under way, nothing waits and no serial interrupt is pending: ProgramOutput then
; starts the transfer itself.

	.module serial
	.include "hardware.inc"
	.include "memory.inc"

	.globl ProgramOutput, SerialDrain, ConsolePutByte

	; Counters modulo 256 tell a full ring from an empty one only for sizes up to 128.
	CHECK_EQUAL ^/SERIAL_RING_SIZE & (SERIAL_RING_SIZE - 1)/, 0, Check_failed_the_serial_ring_size_is_not_a_power_of_two
	CHECK_AT_MOST SERIAL_RING_SIZE, 128, Check_failed_the_serial_ring_is_larger_than_its_counters_allow

	.area SERIAL_VECTOR (ABS)

; The serial interrupt: the transfer that ended is followed by the next byte of the ring, if
; there is one. The vectors after it are never taken (no interrupt above it is enabled), and it
; keeps every register of the code it interrupts, flags included: the interpreter keeps its
; whole state in BC, DE and H. 54 M-cycles with a byte to send, the call included.
	.org SERIAL_VECTOR
SerialInterrupt:
	push af
	push hl
	ld hl,#hSerialTail      ; H = 0xFF from here on: the ring is in HRAM
	ldh a,(hSerialHead)
	cp (hl)
	jr z,1$
	ld a,(hl)
	inc (hl)
	and #SERIAL_RING_SIZE - 1
	add a,#<hSerialRing
	ld l,a
	ld a,(hl)
	ldh (rSB),a
	ldh a,(hSerialStart)
	ldh (rSC),a
	pop hl
	pop af
	reti
1$:	xor a
	ldh (hSerialBusy),a
	pop hl
	pop af
	reti
SerialInterruptEnd:
	CHECK_AT_MOST ^/SerialInterruptEnd - SerialInterrupt/, ^/0x100 - SERIAL_VECTOR/, Check_failed_the_serial_interrupt_reaches_the_cartridge_header
	CHECK_EQUAL ^/hSerialTail & 0xFF00/, ^/hSerialRing & 0xFF00/, Check_failed_the_serial_interrupt_needs_the_ring_beside_its_counters

	.area _CODE

; ProgramOutput: one byte of program output: to the link port, at once when it is idle, else
; behind the bytes in the ring, then to the console. Waits while the ring is full (the interrupt
; takes a byte every 1,024 M-cycles).
; Takes A = byte. Keeps BC and DE, the interpreter's registers. Clobbers AF, HL.
ProgramOutput:
	ld l,a
1$:	ldh a,(hSerialTail)
	ld h,a
	ldh a,(hSerialHead)
	sub a,h
	cp #SERIAL_RING_SIZE
	jr z,1$
	; Busy or not, and the ring's head, must not change under the interrupt's feet.
	di
	ldh a,(hSerialBusy)
	or a
	jr z,2$
	ldh a,(hSerialHead)
	ld h,a
	inc a
	ldh (hSerialHead),a
	ld a,h
	and #SERIAL_RING_SIZE - 1
	add a,#<hSerialRing
	ld h,l
	ld l,a
	ld a,h
	ld h,#>hSerialRing
	ld (hl),a
	ei
	jp ConsolePutByte
2$:	ld a,l
	ldh (rSB),a
	ldh a,(hSerialStart)
	ldh (rSC),a
	ldh (hSerialBusy),a     ; hSerialStart is not zero
	ei
	ld a,l
	jp ConsolePutByte

; SerialDrain: waits until the last byte queued has been sent. Clobbers AF.
SerialDrain:
	ldh a,(hSerialBusy)
	or a
	jr nz,SerialDrain
	ret
