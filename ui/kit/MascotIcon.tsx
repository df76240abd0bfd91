const face = (
  <>
    <circle cx="11" cy="13" r="8.5" />
    <path d="M8 11v.5M14 11v.5" />
  </>
);

const drawings = {
  footprint: (
    <>
      <circle cx="12" cy="12" r="3" />
      <path strokeWidth="3" d="M4 4h0M12 4h0M20 4h0M4 12h0M20 12h0M4 20h0M12 20h0M20 20h0" />
    </>
  ),
  climbing: <path d="M3 20h5v-5h5v-4l8-7M15 4h6v6" />,
  resting: <path d="M19 15.5A8.5 8.5 0 1 1 9.5 4a7.5 7.5 0 0 0 9.5 11.5ZM16 3h5l-5 6h5" />,
  happy: (
    <>
      {face}
      <path d="M7.5 15.5a4.5 4.5 0 0 0 7 0" />
    </>
  ),
  thinking: (
    <>
      {face}
      <circle cx="11" cy="16.5" r="1.25" fill="currentColor" stroke="none" />
      <circle cx="21" cy="3" r="2" strokeWidth="1.5" opacity="0.6" />
      <circle cx="21.5" cy="8" r="1" fill="currentColor" stroke="none" opacity="0.4" />
    </>
  ),
};

interface MascotIconProps {
  variant?: keyof typeof drawings;
  size?: number;
  className?: string;
}

export function MascotIcon({ variant = "footprint", size = 20, className }: MascotIconProps) {
  return (
    <svg
      aria-hidden
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="2"
      strokeLinecap="round"
      strokeLinejoin="round"
      className={className}
    >
      {drawings[variant]}
    </svg>
  );
}
