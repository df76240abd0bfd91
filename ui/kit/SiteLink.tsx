import type { ReactNode } from "react";
import { siteUrl } from "../api";
import { linkClass } from "./Button";

interface SiteLinkProps {
  path: string;
  className?: string;
  children: ReactNode;
}

/** A link to a page of the product's website; nothing in a build that has no website. */
export function SiteLink({ path, className = linkClass, children }: SiteLinkProps) {
  const url = siteUrl(path);
  return (
    url && (
      <a href={url} target="_blank" rel="noopener noreferrer" className={className}>
        {children}
      </a>
    )
  );
}
